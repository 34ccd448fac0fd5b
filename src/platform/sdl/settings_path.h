// Where the window host keeps its settings: the desktop's configuration folder, with a folder of
// the game's own inside.
#pragma once

#include <string>
#include <string_view>

// The settings folder from the environment's values (null when unset): on Windows
// %APPDATA%\glimmerbrand; elsewhere $XDG_CONFIG_HOME/glimmerbrand when that is an absolute
// path (the XDG rules ignore a relative one), else $HOME/.config/glimmerbrand. Empty when there
// is no usable folder at all (no APPDATA, or no absolute home).
std::string SettingsFolder(const char* xdgConfigHome, const char* home, const char* appData);
// The same from this process's environment.
std::string SettingsFolderOfEnvironment();
// The file `name` in `folder`; empty when the folder is.
std::string FileInFolder(const std::string& folder, std::string_view name);
// The settings file in `folder`: settings.toml; empty when the folder is.
std::string SettingsFileIn(const std::string& folder);
