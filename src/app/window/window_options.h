// The window program's command line: where the game starts, how the window opens, and where a
// recorded play goes. None of it reaches the game, which sees only its start directory.
#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"

struct WindowOptions {
  std::string dataDir;        // --data: empty for the start-directory rule
  bool fullscreen = false;    // --fullscreen
  int scale = 0;              // --scale: a window of scale x 320x240; 0 for the default size
  bool integerScale = false;  // --integer-scale: whole multiples only, black borders
  bool squarePixels = false;  // --aspect square: no 4:3 correction, each pixel a square
  std::string recordFile;     // --record: empty for no recording
  bool hash = false;          // --hash: print the last frame's hash at the end
  std::string watch;          // --watch: a recording, script or play link to watch; empty: none
  bool speak = false;         // --speak: read every text aloud through the speech service
  bool settings = false;      // --settings: print the settings file's path and the settings
  // Which of the window's choices the command line made, over the settings file's.
  struct Given {
    bool fullscreen = false, scale = false, integerScale = false, aspect = false;
  } given;
};

struct ParsedWindowOptions {
  WindowOptions options;
  std::optional<CommandLineEnd> end;  // set when the program ends without opening a window
};

// Parses the window program's arguments. Nothing here touches the display.
ParsedWindowOptions ParseWindowOptions(int argc, const char* const* argv);
// A bad value found after parsing (a scale larger than the desktop): the error line and the
// window program's usage, status 2.
CommandLineEnd WindowUsageError(const std::string& problem);
// A file or directory named on the command line that cannot be used (a --data directory that
// cannot be entered, a --record file that cannot be written): the error line alone, status 2.
CommandLineEnd WindowFileError(const std::string& problem);
