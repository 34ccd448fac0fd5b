// The asset tool's PNG importer over an arbitrary file: ReadPng either refuses it with a
// ToolError or gives an image within the size it allows whose buffers match that size, and
// PictureFromPng then either refuses it or gives a picture of the game's shape.
#include <cstdlib>

#include "data/picture_import.h"
#include "fuzz_support.h"
#include "kit/png_io.h"
#include "kit/tool_error.h"

namespace {

// A palette whose entries all differ, so an RGB PNG can match some of them.
GamePalette FuzzPalette() {
  GamePalette palette;
  for (uint32_t i = 0; i < 256; ++i) palette.rgb[i] = i * 0x010305u & 0xFFFFFF;
  return palette;
}

void CheckShape(const RgbaImage& png) {
  if (png.width < 1 || png.height < 1 || png.width > kLargestPng || png.height > kLargestPng) {
    std::abort();
  }
  const size_t pixels = static_cast<size_t>(png.width) * png.height;
  if (png.indices.empty() ? png.rgba.size() != pixels * 4 : png.indices.size() != pixels) {
    std::abort();
  }
  if (png.pngPalette.size() != png.pngAlpha.size() || png.pngPalette.size() > 256) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const GamePalette palette = FuzzPalette();
  const std::string path = WriteScratchFile("fuzz.png", data, size);
  RgbaImage png;
  try {
    png = ReadPng(path);
  } catch (const ToolError&) {
    return 0;
  }
  CheckShape(png);
  for (const char* name : {"grass1.mdt", "point.mdt"}) {
    try {
      const int alphaThreshold = size > 0 ? data[size - 1] : 0;  // none, or any of 1..255
      const PictureSource picture = PictureFromPng(png, path, name, palette, alphaThreshold);
      if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        std::abort();
      }
    } catch (const ToolError&) {
    }
  }
  return 0;
}
