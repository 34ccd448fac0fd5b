// F12 in the window: the picture being shown, as an indexed PNG at the mode's own size (320x200
// in the game palette, 640x350 in the message mode's 16 colours), into the player's pictures
// folder, named by the date and time. Its path goes to standard output; a failure goes to
// standard error and play goes on.
#include "platform/sdl/sdl_screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/error_line.h"
#include "platform/kit/png_file.h"
#include "platform/kit/screen_colour.h"
#include "platform/kit/text_lines.h"
#include "platform/regular_file.h"
#include "platform/sdl/sdl_pictures_folder.h"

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

fs::path ScreenshotFolder() {
  const char* home = std::getenv("HOME");
  const std::string homeDir = home ? home : "";
  return PicturesFolder(std::getenv("XDG_PICTURES_DIR"), homeDir, ReadUserDirs(homeDir));
}

// glimmerbrand-YYYYMMDD-HHMMSS.png, with -2, -3, ... for more than one in a second.
fs::path FreeName(const fs::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path path = folder / ("glimmerbrand-" + std::string(stamp) + ".png");
  for (int n = 2; fs::exists(path); ++n) {
    path = folder / ("glimmerbrand-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return path;
}

}  // namespace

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

void TakeScreenshot(const ShownPicture& shown) {
  if (shown.Mode() == DisplayMode::Console || shown.Pixels().empty()) {
    std::fprintf(stderr, "glimmerbrand: no screenshot: the window shows no picture now\n");
    return;
  }
  const bool graphics = shown.Mode() == DisplayMode::Graphics;
  const int width = graphics ? kFrameWidth : kMessageWidth;
  const int height = graphics ? kFrameHeight : kMessageHeight;
  const int colours = graphics ? 256 : 16;
  std::vector<uint8_t> indices = shown.Pixels();
  if (!graphics) {
    for (uint8_t& index : indices) index &= 0x0F;  // the message mode has 16 colours
  }
  const fs::path folder = ScreenshotFolder();
  if (folder.empty()) {
    std::fprintf(stderr,
                 "glimmerbrand: no screenshot: no pictures folder (set HOME or an absolute "
                 "XDG_PICTURES_DIR)\n");
    return;
  }
  const std::string shownFolder = EscapeNonPrintable(folder.string());
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "glimmerbrand: cannot write a screenshot into %s: %s\n",
                 shownFolder.c_str(), error.message().c_str());
    return;
  }
  const fs::path path = FreeName(folder);
  const std::string shownPath = EscapeNonPrintable(path.string());
  std::vector<uint32_t> palette;
  for (int i = 0; i < colours; ++i) palette.push_back(PackRgb(shown.Palette()[i]));
  const std::string problem =
      WritePngFile(path, IndexedPicture{width, height, indices, palette, false});
  if (!problem.empty()) {
    std::fprintf(stderr, "glimmerbrand: cannot write the screenshot %s: %s\n", shownPath.c_str(),
                 problem.c_str());
    return;
  }
  std::fprintf(stdout, "%s\n", shownPath.c_str());
  std::fflush(stdout);
}
