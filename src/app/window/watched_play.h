// The window's --watch: the play it names (a recording, a script, a play link or a file
// holding one), read from where the player is and checked against the data the game starts on.
#pragma once

#include <string>
#include <vector>

#include "app/key_script.h"

class WatchedPlay {
 public:
  // Reads `argument` now, before the program changes directory: a link when it holds
  // "#play=" (never opened as a file), else a file of at most 16 MiB.
  explicit WatchedPlay(const std::string& argument);
  // The play's batches for the data in `dataDir` (the start directory); empty with `problem`
  // set when the file could not be read, a token is wrong, or the link is malformed or was
  // made on other data.
  std::vector<ScriptBatch> BatchesFor(const std::string& dataDir, std::string& problem) const;

 private:
  std::string shown_;
  std::string text_;
  std::string problem_;
};
