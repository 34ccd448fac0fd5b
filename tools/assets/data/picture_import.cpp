// Reading a paint program's PNG as a picture of the game's palette.
#include "data/picture_import.h"

#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "kit/tool_error.h"

namespace {

std::string HexColour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

// The pixels of a picture that one rule refuses: how many, and the first few with what each
// holds, so that a modder sees at once whether one stray pixel or the whole picture is wrong.
class BadPixels {
 public:
  // `one` and `many` say what is wrong ("pixel is ...", "pixels are ...").
  BadPixels(std::string one, std::string many) : one_(std::move(one)), many_(std::move(many)) {}
  void Add(int x, int y, const std::string& detail) {
    if (count_++ < kShown) {
      places_ += (places_.empty() ? "" : "; ") + std::string("(") + std::to_string(x) + ", " +
                 std::to_string(y) + ")" + (detail.empty() ? "" : " " + detail);
    }
  }
  // Stops the tool naming `path` when any pixel was added; `advice` ends the line.
  void FailIfAny(const std::string& path, const std::string& advice = "") const {
    if (count_ == 0) return;
    const std::string more =
        count_ > kShown ? "; and " + std::to_string(count_ - kShown) + " more" : "";
    ToolFail(path + ": " + std::to_string(count_) + " " + (count_ == 1 ? one_ : many_) + ": " +
             places_ + more + (advice.empty() ? "" : "; " + advice));
  }

 private:
  static constexpr long kShown = 5;
  std::string one_, many_, places_;
  long count_ = 0;
};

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

// Every pixel as 0xAARRGGBB, an indexed PNG's through its own palette and tRNS; indices past
// that palette are refused.
std::vector<uint32_t> PixelColours(const RgbaImage& png, const std::string& path) {
  std::vector<uint32_t> colours;
  size_t count = static_cast<size_t>(png.width) * png.height;
  const std::string entries = std::to_string(png.pngPalette.size());
  BadPixels past("pixel has an index past the PNG's own palette of " + entries + " entries",
                 "pixels have indices past the PNG's own palette of " + entries + " entries");
  for (size_t at = 0; at < count; ++at) {
    if (png.indices.empty()) {
      const uint8_t* p = &png.rgba[at * 4];
      colours.push_back(uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
      continue;
    }
    uint8_t index = png.indices[at];
    if (index >= png.pngPalette.size()) {
      past.Add(int(at % png.width), int(at / png.width), "index " + std::to_string(index));
      colours.push_back(0);
      continue;
    }
    colours.push_back(uint32_t{png.pngAlpha[index]} << 24 | png.pngPalette[index]);
  }
  past.FailIfAny(path);
  return colours;
}

// Makes every pixel opaque or fully transparent: with a threshold, alpha below it is clear and
// the rest opaque; without one, a pixel in between is refused, since the game has no such pixel
// and taking it as opaque would change the picture without a word.
void SettleAlpha(std::vector<uint32_t>& colours, int width, int alphaThreshold,
                 const std::string& path) {
  BadPixels partial("pixel is neither opaque nor fully transparent",
                    "pixels are neither opaque nor fully transparent");
  for (size_t at = 0; at < colours.size(); ++at) {
    const uint32_t alpha = colours[at] >> 24;
    if (alpha == 0 || alpha == 255) continue;
    if (alphaThreshold > 0) {
      colours[at] = (alpha < uint32_t(alphaThreshold) ? 0 : 0xFF000000) | (colours[at] & 0xFFFFFF);
      continue;
    }
    partial.Add(int(at % width), int(at / width), "alpha " + std::to_string(alpha));
  }
  partial.FailIfAny(path,
                    "give --alpha-threshold N to make alpha below N transparent and the rest "
                    "opaque");
}

// The palette index of one pixel: fully transparent is 0, else the lowest non-zero entry of
// exactly its colour; -1 for a colour no entry has.
int MatchColour(uint32_t argb, const GamePalette& palette) {
  if (argb >> 24 == 0) {
    return 0;
  }
  uint32_t rgb = argb & 0xFFFFFF;
  for (int i = 1; i < 256; ++i) {
    if (palette.rgb[i] == rgb) {
      return i;
    }
  }
  if (rgb == kTransparentShown) {  // the magenta that stood for colour 0 in older exports
    return 0;
  }
  return -1;
}

// Every pixel's palette index: the PNG's own when it carries the game palette, else its colour
// matched; colours that no entry has are refused, each with its nearest entry.
std::vector<uint8_t> PaletteIndices(const RgbaImage& png, const std::vector<uint32_t>& colours,
                                    const GamePalette& palette, const std::string& path) {
  const bool ownIndices = CarriesGamePalette(png, palette);
  BadPixels foreign("pixel has a colour that no entry of nmedia.pal has",
                    "pixels have colours that no entry of nmedia.pal has");
  std::vector<uint8_t> indices;
  for (size_t at = 0; at < colours.size(); ++at) {
    const bool clear = colours[at] >> 24 == 0;
    const int index =
        ownIndices ? (clear ? 0 : png.indices[at]) : MatchColour(colours[at], palette);
    if (index < 0) {
      const uint32_t rgb = colours[at] & 0xFFFFFF;
      const int nearest = NearestEntry(palette, rgb);
      foreign.Add(int(at % png.width), int(at / png.width),
                  HexColour(rgb) + ", the nearest entry " + std::to_string(nearest) + " (" +
                      HexColour(palette.rgb[nearest]) + ")");
    }
    indices.push_back(static_cast<uint8_t>(index < 0 ? 0 : index));
  }
  foreign.FailIfAny(path);
  return indices;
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
                             const GamePalette& palette, int alphaThreshold) {
  std::vector<uint32_t> colours = PixelColours(png, path);
  SettleAlpha(colours, png.width, alphaThreshold, path);
  std::vector<uint8_t> indices = PaletteIndices(png, colours, palette, path);
  int block = BlockSize(png, name, indices);
  if (block == 1 && name != "point.mdt" && (png.width != 16 || png.height != 16)) {
    ToolFail(path + ": " + name + " must be 16x16 pixels or a whole multiple of that (32x32, " +
             "128x128, ...), not " + std::to_string(png.width) + "x" + std::to_string(png.height));
  }
  PictureSource picture{png.width / block, png.height / block, {}};
  CheckPictureSize(path, name, picture.width, picture.height);
  const std::string size = std::to_string(block) + "x" + std::to_string(block);
  BadPixels stray("pixel differs from the rest of its " + size + " block",
                  "pixels differ from the rest of their " + size + " blocks");
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      uint8_t index = indices[y * png.width + x];
      uint8_t corner = indices[(y - y % block) * png.width + (x - x % block)];
      if (index != corner) stray.Add(x, y, "");
    }
  }
  stray.FailIfAny(
      path, "a picture " + std::to_string(block) + " times enlarged has blocks of one colour");
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(indices[y * block * png.width + x * block]);
    }
  }
  return picture;
}
