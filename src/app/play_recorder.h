// Writes a play in the window as a script for glimmerbrand-replay while it happens: each key
// the game took, with the number of times the game found the keyboard empty before it.
#pragma once

#include <ostream>
#include <string>

class PlayRecorder {
 public:
  // Writes the script's heading comment to `out`, which must outlive the recorder, naming
  // `startDirectory` (where the game found its data) for the replay's --data.
  PlayRecorder(std::ostream& out, const std::string& startDirectory);
  // One answer of ReadKey: "" counts an empty poll, a key becomes the line "idle:N TOKEN".
  // Each line is flushed at once, so a play that ends abruptly is still recorded to its last key.
  void KeyRead(const std::string& key);

 private:
  std::ostream& out_;
  long emptyPolls_ = 0;
};
