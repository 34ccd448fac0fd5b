// The settings file: read field by field, a mistake costing only its own field (one line on
// standard error naming the file, the line and the field, and the default used), and written
// back through a staged file, so that a crash never leaves half a file.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/settings.h"

struct SettingsRead {
  Settings settings;  // the file's, with the defaults where it has none or a mistake
  std::vector<std::string> problems;  // one line each, for standard error
  bool found = false;                 // a file was there (of whatever kind)
  // The file may be written over: it is missing, or read whole without a mistake. A player's
  // mistake is never overwritten.
  bool writable = true;
};

// Reads the settings at `path` (which may be missing: the defaults then, and no problem).
SettingsRead ReadSettingsFile(const std::string& path);
// Parses `text` as the settings file `path` holds; for the tests.
SettingsRead ParseSettings(const std::string& path, const std::string& text);
// Writes `settings` to `path` through a staged file beside it, making its folder when needed.
// Empty when done, else why not in words.
std::string WriteSettingsFile(const std::string& path, const Settings& settings);
