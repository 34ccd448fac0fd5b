// Writes a play as a script for glimmerbrand-replay while it happens (the window into its
// --record file, the page into a string it offers for download): each key the game took, with
// the number of times the game found the keyboard empty before it.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// What a recording's heading says: no path or name, only what a replay needs to match.
struct RecordingHeading {
  std::string version;      // the recording program's version, "3.0.0"
  std::string fingerprint;  // DataFingerprint() of the data the game started on
  std::string date;         // the day the play was recorded, "2027-01-01" (UTC)
};
// The heading for a play recorded today.
RecordingHeading TodaysHeading(std::string version, std::string fingerprint);

class PlayRecorder {
 public:
  // Takes each piece of the script; false when it could not be written.
  using Sink = std::function<bool(std::string_view)>;
  // Writes the script's heading comment through `sink`: the program's version, the date and the
  // data's fingerprint, never the data folder's path (a recording is made to be passed on).
  // `onFailure` is called once, at the first piece that could not be written; nothing more is
  // written after it.
  PlayRecorder(Sink sink, const RecordingHeading& heading, std::function<void()> onFailure);
  // The same into `out`, which must outlive the recorder, each piece flushed.
  PlayRecorder(std::ostream& out, const RecordingHeading& heading);
  // One answer of ReadKey: "" counts an empty poll, a key becomes the line "idle:N TOKEN".
  // Each line is written at once, so a play that ends abruptly is still recorded to its last key.
  void KeyRead(const std::string& key);
  // False once a piece could not be written.
  bool Complete() const { return complete_; }

 private:
  void Write(std::string_view text);

  Sink sink_;
  std::function<void()> onFailure_;
  bool complete_ = true;
  long emptyPolls_ = 0;
};
