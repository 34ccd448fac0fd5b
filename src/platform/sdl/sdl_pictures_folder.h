// Where the window's screenshots go: the desktop's pictures folder, as the XDG user-dirs
// convention names it, with a folder of the game's own inside.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// $XDG_PICTURES_DIR when it is an absolute path; else the XDG_PICTURES_DIR line of
// user-dirs.dirs (`userDirs`, the file's text, "$HOME/" at its start standing for `home`) when
// absolute; else HOME/Pictures. Then "/glimmerbrand". Relative paths are ignored, as the XDG
// rules say; empty when there is no usable folder at all (`home` empty or relative).
std::string PicturesFolder(const char* picturesVariable, const std::string& home,
                           std::string_view userDirs);

// The folder the window's screenshots go into: PicturesFolder of this process's environment
// (on Windows the user's Pictures known folder, with "glimmerbrand" inside); empty when there
// is none.
std::filesystem::path ScreenshotFolder();
// What the player can do when ScreenshotFolder is empty.
extern const char* const kNoPicturesFolder;
