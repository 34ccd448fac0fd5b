// import-picture: a PNG drawn in the game's palette becomes a picture source and its .mdt.
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "data_readback.h"
#include "data_view.h"
#include "picture_source.h"
#include "png_io.h"
#include "source_text.h"
#include "tool_error.h"

namespace fs = std::filesystem;

namespace {

std::string HexColour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb);
  return text;
}

// The palette index of one pixel: an indexed PNG's own index when its colour is that entry's,
// otherwise the lowest non-zero entry of exactly that colour; transparent or magenta is 0.
uint8_t MatchPixel(const RgbaImage& png, const GamePalette& palette, int x, int y,
                   const std::string& path) {
  size_t at = static_cast<size_t>(y) * png.width + x;
  const uint8_t* p = &png.rgba[at * 4];
  uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  if (p[3] == 0 || rgb == kTransparentShown) {
    return 0;
  }
  if (!png.indices.empty() && palette.rgb[png.indices[at]] == rgb) {
    return png.indices[at];
  }
  for (int i = 1; i < 256; ++i) {
    if (palette.rgb[i] == rgb) {
      return static_cast<uint8_t>(i);
    }
  }
  ToolFail(path + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") has colour " +
           HexColour(rgb) + ", which is no entry of nmedia.pal");
}

}  // namespace

int RunImportPicture(const CommandLine& line) {
  const std::string& pngPath = line.arguments[0];
  std::string name = fs::path(line.arguments[1]).stem().string();
  fs::path assets(line.arguments[2]), data(line.arguments[3]);
  RgbaImage png = ReadPng(pngPath);
  CheckPictureSize(pngPath, name + ".mdt", png.width, png.height);
  GamePalette palette = LoadGamePalette(data.string());
  PictureSource picture{png.width, png.height, {}};
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      picture.pixels.push_back(MatchPixel(png, palette, x, y, pngPath));
    }
  }

  // Colour names come from the palette source when there is one, numbers otherwise.
  fs::path paletteSource = assets / "palette.txt";
  PaletteSource names =
      fs::exists(paletteSource) ? ReadPaletteSource(paletteSource.string()) : PaletteSource{};
  fs::path sourcePath = assets / "tiles" / (name + ".txt");
  WriteFileBytes(sourcePath.string(), PictureSourceText(name + ".mdt", picture, names));
  if (ReadPictureSource(sourcePath.string(), name + ".mdt", names).pixels != picture.pixels) {
    ToolFail(sourcePath.string() + ": reads back other pixels than the PNG holds");
  }
  fs::path mdt = data / "tiles" / (name + ".mdt");
  fs::create_directories(mdt.parent_path());
  WriteDumpVerified(mdt.string(), ImageBytes(picture));
  std::printf("wrote %s and %s\n", sourcePath.string().c_str(), mdt.string().c_str());
  return 0;
}
