// The screenshots' folder on Linux: the desktop's pictures folder as the XDG user-dirs
// convention names it, from the environment or user-dirs.dirs, else ~/Pictures.
#include "platform/sdl/sdl_pictures_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kit/text_lines.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace {

// The XDG rules: a relative path in a variable or in user-dirs.dirs is ignored.
bool IsAbsolute(std::string_view path) { return path.starts_with("/"); }

// The value of the XDG_PICTURES_DIR line of user-dirs.dirs text, empty when it has none.
std::string UserDirsPictures(std::string_view text, const std::string& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    const size_t quote = line.find('"');
    if (quote == std::string_view::npos) return {};
    std::string value(line.substr(0, quote));
    if (value.starts_with("$HOME")) {
      if (!IsAbsolute(home)) return {};
      value = home + value.substr(5);
    }
    return IsAbsolute(value) ? value : std::string{};
  }
  return {};
}

// The desktop's user-dirs.dirs, empty when there is none; read only when it is a regular file,
// and only its first 64 KiB (a FIFO there would otherwise hold the window).
std::string ReadUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path folder;
  if (config && IsAbsolute(config)) {
    folder = config;
  } else if (IsAbsolute(home)) {
    folder = fs::path(home) / ".config";
  } else {
    return {};
  }
  FileRead read = ReadRegularFile((folder / "user-dirs.dirs").string(), 64 * 1024);
  return read.status == FileReadStatus::Read ? read.bytes : std::string{};
}

}  // namespace

const char* const kNoPicturesFolder = "set HOME or an absolute XDG_PICTURES_DIR";

fs::path ScreenshotFolder() {
  const char* home = std::getenv("HOME");
  const std::string homeDir = home ? home : "";
  return PicturesFolder(std::getenv("XDG_PICTURES_DIR"), homeDir, ReadUserDirs(homeDir));
}

std::string PicturesFolder(const char* picturesVariable, const std::string& home,
                           std::string_view userDirs) {
  fs::path pictures;
  if (picturesVariable && IsAbsolute(picturesVariable)) {
    pictures = picturesVariable;
  } else if (std::string fromUserDirs = UserDirsPictures(userDirs, home); !fromUserDirs.empty()) {
    pictures = fromUserDirs;
  } else if (IsAbsolute(home)) {
    pictures = fs::path(home) / "Pictures";
  } else {
    return {};  // never the current directory, which is the game's data directory
  }
  return (pictures / "glimmerbrand").string();
}
