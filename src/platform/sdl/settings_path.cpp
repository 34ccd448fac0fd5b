// The settings folder, by the desktop's rules: XDG's on Linux and the BSDs, APPDATA on Windows.
#include "platform/sdl/settings_path.h"

#include <cstdlib>
#include <string_view>

namespace {

// Null and empty both count as not absolute.
bool Absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::string SettingsFolder(const char* xdgConfigHome, const char* home, const char* appData) {
#ifdef _WIN32
  (void)xdgConfigHome;
  (void)home;
  if (!appData || !*appData) return {};
  return std::string(appData) + "\\glimmerbrand";
#else
  (void)appData;
  // A relative or empty value falls through to the home folder: "cfg" with home "/home/u" gives
  // "/home/u/.config/glimmerbrand".
  if (Absolute(xdgConfigHome)) return std::string(xdgConfigHome) + "/glimmerbrand";
  if (Absolute(home)) return std::string(home) + "/.config/glimmerbrand";
  return {};
#endif
}

std::string SettingsFolderOfEnvironment() {
  // An unset variable comes back as null, which SettingsFolder accepts.
  return SettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                        std::getenv("APPDATA"));
}

std::string FileInFolder(const std::string& folder, std::string_view name) {
  // Passed on as empty, or the name would land in the file system's root as "/settings.toml".
  if (folder.empty()) return {};
#ifdef _WIN32
  return folder + "\\" + std::string(name);
#else
  return folder + "/" + std::string(name);
#endif
}

std::string SettingsFileIn(const std::string& folder) {
  return FileInFolder(folder, "settings.toml");
}
