// Reading and writing the picture sources.
#include "picture_source.h"

#include <algorithm>
#include <map>

#include "gfx/tiles.h"
#include "grid_source.h"
#include "tool_error.h"

// Converts pictures between palette indices and readable text, and packs them into bytes.
// ReadPictureSource resolves the legend to indices, takes the size from the rows and has
// CheckPictureSize accept it before collecting pixels. ImageBytes puts a four-byte header before
// those pixels, while PictureSourceText goes the other way and writes a legend and a "pixels"
// grid. The name is looked up before the size because the allowed size depends on it.
void CheckPictureSize(const std::string& where, const std::string& name, int width, int height) {
  if (PictureIndex(name) < 0) {
    SourceError(where, 0, name + " is not one of the game's 56 pictures");
  }
  if (name == "point.mdt") {
    if (width < 1 || width > 9 || height < 1 || height > 9) {
      SourceError(where, 0,
                  "point.mdt must be 1..9 by 1..9 pixels, not " + std::to_string(width) + "x" +
                      std::to_string(height));
    }
  } else if (width != 16 || height != 16) {
    SourceError(where, 0,
                name + " must be 16x16 pixels, not " + std::to_string(width) + "x" +
                    std::to_string(height));
  }
}

PictureSource ReadPictureSource(const std::string& path, const std::string& name,
                                const PaletteSource& palette) {
  GridSource source = ReadGridSource(path, "pixels");
  if (!source.header.empty()) {
    SourceError(path, source.header.front().number, "unexpected line before \"legend\"");
  }
  std::map<char, uint8_t> colours;
  for (const auto& [key, entry] : source.legend) {
    // IsCommentOrBlank takes a line starting with '#' as a comment, so a pixel row starting with
    // this key could not be told from one.
    if (key == '#') {
      SourceError(path, entry.line, "'#' cannot be a legend character");
    }
    int index = ResolveColour(palette, entry.value);
    if (index < 0) {
      SourceError(path, entry.line, "\"" + entry.value + "\" names no palette entry");
    }
    colours[key] = static_cast<uint8_t>(index);
  }
  PictureSource picture;
  picture.width = static_cast<int>(source.rows.front().text.size());
  picture.height = static_cast<int>(source.rows.size());
  CheckPictureSize(path, name, picture.width, picture.height);
  for (const SourceLine& row : source.rows) {
    for (char key : row.text) {
      picture.pixels.push_back(colours[key]);
    }
  }
  return picture;
}

std::vector<uint8_t> ImageBytes(const PictureSource& picture) {
  // The width is stored in bits, eight a pixel, and both fields low byte first: a 16x16 picture
  // starts 80 00 10 00 (hex) and takes 4 + 256 = 260 bytes.
  int widthField = picture.width * 8;
  std::vector<uint8_t> bytes(4 + picture.pixels.size());
  bytes[0] = static_cast<uint8_t>(widthField & 0xFF);
  bytes[1] = static_cast<uint8_t>(widthField >> 8);
  bytes[2] = static_cast<uint8_t>(picture.height & 0xFF);
  bytes[3] = static_cast<uint8_t>(picture.height >> 8);
  std::copy(picture.pixels.begin(), picture.pixels.end(), bytes.begin() + 4);
  return bytes;
}

std::string PictureSourceText(const std::string& name, const PictureSource& picture,
                              const PaletteSource& palette) {
  // Transparent pixels read as '.', the other colours take letters in order of appearance.
  static const std::string kKeys =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
      "+-*/=<>!?$%&@:;~^_|()[]{},'`\"\\";
  // `keyOf` sorts by palette index, so `order` separately keeps the order of first appearance for
  // the legend. Pixels 5, 0, 5, 9 become "a.ab", with legend lines for 5, 0 and 9.
  std::map<uint8_t, char> keyOf;
  std::vector<uint8_t> order;
  size_t next = 0;
  for (uint8_t index : picture.pixels) {
    if (keyOf.count(index)) {
      continue;
    }
    if (index == 0) {
      keyOf[index] = '.';
    } else {
      // Tested before kKeys is indexed. Index 0 uses up no key, and kKeys holds neither '.', which
      // stands for index 0, nor '#', which ReadPictureSource refuses.
      if (next == kKeys.size()) {
        ToolFail(name + ": too many colours for one picture source");
      }
      keyOf[index] = kKeys[next++];
    }
    order.push_back(index);
  }
  std::string text = "# " + name + ": imported from a PNG\nlegend\n";
  for (uint8_t index : order) {
    text += std::string(1, keyOf[index]) + " " + ColourName(palette, index) + "\n";
  }
  text += "pixels\n";
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      text += keyOf[picture.pixels[y * picture.width + x]];
    }
    text += "\n";
  }
  return text;
}
