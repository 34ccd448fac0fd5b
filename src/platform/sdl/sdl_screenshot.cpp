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

#include "platform/display_types.h"
#include "platform/error_line.h"
#include "platform/kit/png_file.h"
#include "platform/kit/screen_colour.h"
#include "platform/sdl/sdl_pictures_folder.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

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
    std::fprintf(stderr, "glimmerbrand: no screenshot: no pictures folder (%s)\n",
                 kNoPicturesFolder);
    return;
  }
  const std::string shownFolder = EscapeNonPrintable(Utf8Path(folder));
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "glimmerbrand: cannot write a screenshot into %s: %s\n",
                 shownFolder.c_str(), error.message().c_str());
    return;
  }
  const fs::path path = FreeName(folder);
  const std::string shownPath = EscapeNonPrintable(Utf8Path(path));
  std::vector<uint32_t> palette;
  for (int i = 0; i < colours; ++i) palette.push_back(PackRgb(shown.Palette()[i]));
  const std::string problem =
      WritePngFile(Utf8Path(path), IndexedPicture{width, height, indices, palette, false});
  if (!problem.empty()) {
    std::fprintf(stderr, "glimmerbrand: cannot write the screenshot %s: %s\n", shownPath.c_str(),
                 problem.c_str());
    return;
  }
  std::fprintf(stdout, "%s\n", shownPath.c_str());
  std::fflush(stdout);
}
