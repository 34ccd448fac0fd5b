// Loading the palette and pictures of a data directory for drawing them as PNGs.
#include "data/data_view.h"

#include <filesystem>

#include "data/data_readback.h"
#include "gfx/image.h"
#include "gfx/tiles.h"
#include "kit/tool_error.h"
#include "kit/tool_runtime.h"
#include "platform/display_types.h"
#include "platform/files.h"
#include "platform/kit/screen_colour.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

// Raw dump bytes become colours and pixels here. DrawPicture needs a palette from LoadGamePalette,
// while LoadPresentPictures fills the game's shared buffers, which callers then read through
// Picture.
GamePalette LoadGamePalette(const std::string& dataDir) {
  std::vector<uint8_t> bytes = LoadDumpBytes(Utf8Path(PathFromUtf8(dataDir) / "nmedia.pal"));
  bytes.resize(1024, 0);  // a 1023-byte file lacks only the last spare byte
  GamePalette palette;
  for (int i = 0; i < 256; ++i) {
    // Each colour takes four bytes and the fourth is ignored: colour 5 comes from bytes 20, 21 and
    // 22.
    palette.rgb[i] = PackRgb(Rgb{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]});
  }
  return palette;
}

std::vector<uint8_t> LoadPictureBytes(const std::string& dataDir, const std::string& name) {
  return LoadDumpBytes(Utf8Path(PathFromUtf8(dataDir) / "tiles" / PathFromUtf8(name)));
}

void DrawPicture(RgbImage& out, int x, int y, int scale, std::span<const uint8_t> image,
                 const GamePalette& palette) {
  int width = ImageWidth(image);
  int height = ImageHeight(image);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // The pixels follow a 4-byte header, row by row: in a picture 16 wide, row 2, column 3 is
      // byte 4 + 32 + 3 = 39.
      size_t at = 4 + static_cast<size_t>(row) * width + column;
      uint8_t index = at < image.size() ? image[at] : 0;  // past the end reads as 0, as PutImage
      uint32_t colour = index == 0 ? kTransparentShown : palette.rgb[index];
      out.Fill(x + column * scale, y + row * scale, scale, scale, colour);
    }
  }
}

std::vector<std::string> LoadPresentPictures(const std::string& dataDir) {
  // The reset comes first, so a picture missing from this directory does not keep the pixels of an
  // earlier load.
  ResetPictures();
  std::vector<std::string> missing;
  for (std::string_view name : PictureNames()) {
    fs::path path = PathFromUtf8(dataDir) / "tiles" / PathFromUtf8(name);
    if (!fs::exists(path)) {
      missing.emplace_back(name);
      continue;
    }
    RunGameService(Utf8Path(path), [&] { LoadDumpFile(Utf8Path(path), Picture(name)); });
  }
  return missing;
}
