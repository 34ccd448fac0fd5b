// Reading a paint program's PNG as a picture of the game's palette.
#include "data/picture_import.h"

#include <cstdio>
#include <limits>

#include "kit/tool_error.h"

namespace {

std::string HexColour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

std::string PixelName(int x, int y) {
  return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The entry of 1..255 closest to `rgb` in plain RGB distance.
int NearestEntry(const GamePalette& palette, uint32_t rgb) {
  int best = 1;
  long bestDistance = std::numeric_limits<long>::max();
  for (int i = 1; i < 256; ++i) {
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      long d = long(rgb >> shift & 0xFF) - long(palette.rgb[i] >> shift & 0xFF);
      distance += d * d;
    }
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// True when every entry the PNG's palette has is the game's entry of that number.
bool CarriesGamePalette(const RgbaImage& png, const GamePalette& palette) {
  if (png.pngPalette.empty() || png.pngPalette.size() > 256) {
    return false;
  }
  for (size_t i = 1; i < png.pngPalette.size(); ++i) {
    if (png.pngPalette[i] != palette.rgb[i]) {
      return false;
    }
  }
  return true;
}

// Every pixel as 0xAARRGGBB, an indexed PNG's through its own palette and tRNS.
std::vector<uint32_t> PixelColours(const RgbaImage& png, const std::string& path) {
  std::vector<uint32_t> colours;
  size_t count = static_cast<size_t>(png.width) * png.height;
  for (size_t at = 0; at < count; ++at) {
    if (png.indices.empty()) {
      const uint8_t* p = &png.rgba[at * 4];
      colours.push_back(uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
      continue;
    }
    uint8_t index = png.indices[at];
    if (index >= png.pngPalette.size()) {
      ToolFail(path + ": " + PixelName(int(at % png.width), int(at / png.width)) + " has index " +
               std::to_string(index) + ", past the PNG's own palette of " +
               std::to_string(png.pngPalette.size()) + " entries");
    }
    colours.push_back(uint32_t{png.pngAlpha[index]} << 24 | png.pngPalette[index]);
  }
  return colours;
}

// The palette index of one pixel: fully transparent is 0, else the lowest non-zero entry of
// exactly its colour.
uint8_t MatchColour(uint32_t argb, const GamePalette& palette, int x, int y,
                    const std::string& path) {
  if (argb >> 24 == 0) {
    return 0;
  }
  uint32_t rgb = argb & 0xFFFFFF;
  for (int i = 1; i < 256; ++i) {
    if (palette.rgb[i] == rgb) {
      return static_cast<uint8_t>(i);
    }
  }
  if (rgb == kTransparentShown) {  // the magenta that stood for colour 0 in older exports
    return 0;
  }
  int nearest = NearestEntry(palette, rgb);
  ToolFail(path + ": " + PixelName(x, y) + " has colour " + HexColour(rgb) +
           ", which is no entry of nmedia.pal; the nearest is entry " + std::to_string(nearest) +
           " (" + HexColour(palette.rgb[nearest]) + ")");
}

// The pixel size of the picture in the PNG: the PNG itself for 16x16, else the whole multiple
// of 16x16 it is; point.mdt takes the largest block size whose blocks are each one colour.
int BlockSize(const RgbaImage& png, const std::string& name, const std::vector<uint8_t>& indices) {
  if (name != "point.mdt") {
    return png.width % 16 == 0 && png.width == png.height ? png.width / 16 : 1;
  }
  for (int block = std::min(png.width, png.height); block > 1; --block) {
    if (png.width % block || png.height % block || png.width / block > 9 ||
        png.height / block > 9) {
      continue;
    }
    bool uniform = true;
    for (int y = 0; y < png.height && uniform; ++y) {
      for (int x = 0; x < png.width && uniform; ++x) {
        uniform =
            indices[y * png.width + x] == indices[(y - y % block) * png.width + (x - x % block)];
      }
    }
    if (uniform) {
      return block;
    }
  }
  return 1;
}

}  // namespace

PictureSource PictureFromPng(const RgbaImage& png, const std::string& path, const std::string& name,
                             const GamePalette& palette) {
  std::vector<uint32_t> colours = PixelColours(png, path);
  bool ownIndices = CarriesGamePalette(png, palette);
  std::vector<uint8_t> indices;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      size_t at = static_cast<size_t>(y) * png.width + x;
      bool clear = colours[at] >> 24 == 0;
      indices.push_back(ownIndices ? (clear ? 0 : png.indices[at])
                                   : MatchColour(colours[at], palette, x, y, path));
    }
  }
  int block = BlockSize(png, name, indices);
  if (block == 1 && name != "point.mdt" && (png.width != 16 || png.height != 16)) {
    ToolFail(path + ": " + name + " must be 16x16 pixels or a whole multiple of that (32x32, " +
             "128x128, ...), not " + std::to_string(png.width) + "x" + std::to_string(png.height));
  }
  PictureSource picture{png.width / block, png.height / block, {}};
  CheckPictureSize(path, name, picture.width, picture.height);
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      uint8_t index = indices[y * png.width + x];
      uint8_t corner = indices[(y - y % block) * png.width + (x - x % block)];
      if (index != corner) {
        ToolFail(path + ": " + PixelName(x, y) + " differs from the rest of its " +
                 std::to_string(block) + "x" + std::to_string(block) + " block; a picture " +
                 std::to_string(block) + " times enlarged has blocks of one colour");
      }
    }
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(indices[y * block * png.width + x * block]);
    }
  }
  return picture;
}
