// Reading and writing the picture sources.
#include "sources/picture_source.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "gfx/tiles.h"
#include "kit/tool_error.h"
#include "sources/grid_source.h"

// Reads a picture source into palette indexes, packs them into the game's image bytes, and turns a
// picture back into source text. ReadPictureSource gets the layout from ReadGridSource, resolves
// the legend through the palette and rejects unknown names and wrong sizes here. PictureSourceText
// works from the previous source when that still reads, and carries over its legend and keys so
// that an edited picture changes few characters. Pixels are compared as palette indexes
// throughout, so two legend names for the same entry count as equal.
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
  // Picture sources have no header lines of their own, so anything but comments and blanks before
  // "legend" is an error.
  if (!source.header.empty()) {
    SourceError(path, source.header.front().number, "unexpected line before \"legend\"");
  }
  std::map<char, uint8_t> colours;
  for (const auto& [key, entry] : source.legend) {
    if (key == '#') {
      SourceError(path, entry.line, "'#' cannot be a legend character");
    }
    int index = ResolveColour(palette, entry.value);
    if (index < 0) {
      SourceError(path, entry.line, "\"" + entry.value + "\" names no palette entry");
    }
    // ResolveColour returns at most 255, so the index fits the byte.
    colours[key] = static_cast<uint8_t>(index);
  }
  PictureSource picture;
  picture.width = static_cast<int>(source.rows.front().text.size());
  picture.height = static_cast<int>(source.rows.size());
  CheckPictureSize(path, name, picture.width, picture.height);
  for (const SourceLine& row : source.rows) {
    for (char key : row.text) {
      // ReadGridSource has checked each character against the legend, so the lookup finds an entry
      // and does not add colour 0.
      picture.pixels.push_back(colours[key]);
    }
  }
  return picture;
}

std::vector<uint8_t> ImageBytes(const PictureSource& picture) {
  // The header is two 16-bit fields, low byte first: the width times 8, then the height in pixels.
  // A 16x16 picture starts with 128, 0, 16, 0 and has 4 + 256 = 260 bytes.
  int widthField = picture.width * 8;
  std::vector<uint8_t> bytes(4 + picture.pixels.size());
  bytes[0] = static_cast<uint8_t>(widthField & 0xFF);
  bytes[1] = static_cast<uint8_t>(widthField >> 8);
  bytes[2] = static_cast<uint8_t>(picture.height & 0xFF);
  bytes[3] = static_cast<uint8_t>(picture.height >> 8);
  std::copy(picture.pixels.begin(), picture.pixels.end(), bytes.begin() + 4);
  return bytes;
}

namespace {

// The characters a new colour of a picture source may take, in the order they are handed out.
const std::string kKeys =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "+-*/=<>!?$%&@:;~^_|()[]{},'`\"\\";

// What an existing source says: its lines, its legend by line order, its pixels and their keys.
struct OldSource {
  GridSource grid;
  PictureSource picture;
  std::vector<std::pair<char, uint8_t>> legend;  // in the order the lines stand
  size_t pixelsLine = 0;                         // index into grid.file.lines of "pixels"
};

std::optional<OldSource> ReadOldSource(const std::string& path, const std::string& name,
                                       const PaletteSource& palette) {
  try {
    // The file is read twice: the grid keeps the text and the keys, the picture keeps the resolved
    // pixels. Either read can throw, and the catch below then treats the source as absent.
    OldSource old{ReadGridSource(path, "pixels"), ReadPictureSource(path, name, palette), {}, 0};
    std::vector<std::pair<int, char>> byLine;
    for (const auto& [key, entry] : old.grid.legend) {
      byLine.emplace_back(entry.line, key);
    }
    // The legend map is ordered by character. Sorting by line restores the order of the file,
    // which decides the key when two lines name one colour.
    std::sort(byLine.begin(), byLine.end());
    for (const auto& [line, key] : byLine) {
      // ReadPictureSource has already accepted these values against the same palette, so -1 cannot
      // reach the cast.
      old.legend.emplace_back(
          key, static_cast<uint8_t>(ResolveColour(palette, old.grid.legend.at(key).value)));
    }
    // Starts at the index of the first row, its 1-based line number less one, and goes back to the
    // keyword, since comment lines may stand between them.
    old.pixelsLine = static_cast<size_t>(old.grid.rows.front().number - 1);
    while (old.pixelsLine > 0 && SplitWords(old.grid.file.lines[old.pixelsLine].text) !=
                                     std::vector<std::string>{"pixels"}) {
      --old.pixelsLine;
    }
    return old;
  } catch (const ToolError&) {
    return std::nullopt;  // a source that no longer reads is written anew
  }
}

}  // namespace

std::string PictureSourceText(const std::string& name, const PictureSource& picture,
                              const PaletteSource& palette, const std::string& oldPath) {
  std::optional<OldSource> old;
  std::string oldBytes;
  // An empty path means there is no earlier source, and the picture is written from scratch.
  if (!oldPath.empty() && ReadFileBytes(oldPath, oldBytes)) {
    old = ReadOldSource(oldPath, name, palette);
  }
  bool sameSize =
      old && old->picture.width == picture.width && old->picture.height == picture.height;
  if (sameSize && old->picture.pixels == picture.pixels) {
    return oldBytes;  // nothing changed: not one byte of the source either
  }
  // A colour keeps the key the old legend gave it first; new colours take unused keys.
  std::map<uint8_t, char> keyOf;
  std::set<char> used;
  if (old) {
    // emplace ignores a second key for the same colour, but that key still goes into used, so no
    // new colour can take it.
    for (const auto& [key, index] : old->legend) {
      keyOf.emplace(index, key);
      used.insert(key);
    }
  }
  std::string added;
  size_t next = 0;
  for (uint8_t index : picture.pixels) {
    if (keyOf.count(index)) {
      continue;
    }
    char key = '.';
    // Colour 0 gets '.' while that is free. '.' is not in kKeys, so other new colours do not take
    // it; if the old legend already uses it for another colour, colour 0 draws from kKeys as well.
    if (index != 0 || used.count('.')) {
      // Keys are never released, so the search can go on from where it last stopped.
      while (next < kKeys.size() && used.count(kKeys[next])) {
        ++next;
      }
      if (next == kKeys.size()) {
        ToolFail(name + ": too many colours for one picture source");
      }
      key = kKeys[next];
    }
    keyOf[index] = key;
    used.insert(key);
    // Adds one legend line per new colour, in the order the pixels first show them, with a name
    // where the palette has one.
    added += std::string(1, key) + " " + ColourName(palette, index) + "\n";
  }
  std::string text;
  if (old) {
    for (size_t i = 0; i < old->pixelsLine; ++i) {
      text += old->grid.file.lines[i].text + "\n";
    }
    // New legend lines go after the old ones and before the keyword line, which is copied with its
    // own spacing.
    text += added + old->grid.file.lines[old->pixelsLine].text + "\n";
  } else {
    text = "# " + name + ": imported from a PNG\nlegend\n" + added + "pixels\n";
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      size_t at = static_cast<size_t>(y) * picture.width + x;
      // Where the pixel kept its colour it keeps its very key, even one of two for a colour.
      bool kept = sameSize && old->picture.pixels[at] == picture.pixels[at];
      // After the loop above keyOf covers every colour in the picture, so the lookup finds a key.
      // The old key is used only at equal size, where an index means the same pixel in both.
      text += kept ? old->grid.rows[y].text[x] : keyOf[picture.pixels[at]];
    }
    text += "\n";
  }
  if (old) {
    // The number of the last row counts from 1, so as an index it already points at the line after
    // that row, and whatever follows the grid is carried over.
    for (size_t i = old->grid.rows.back().number; i < old->grid.file.lines.size(); ++i) {
      text += old->grid.file.lines[i].text + "\n";
    }
  }
  return text;
}
