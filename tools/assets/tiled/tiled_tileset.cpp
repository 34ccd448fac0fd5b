// Building the shared Tiled tileset from the game's tile table.
#include "tiled/tiled_tileset.h"

#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/tile_table.h"
#include "gfx/image.h"
#include "gfx/tiles.h"
#include "kit/source_text.h"
#include "kit/tool_error.h"
#include "kit/tool_runtime.h"

namespace {

// Works out which tiles the shared tileset needs, then draws them on one sheet and describes them
// in a .tsx. GameTileset fixes the list, and a tile's index in it is its id from then on: the slot
// TilesetSheet draws it in, the id WriteTsx gives it and the number TileFor finds for a cell. The
// sheet, the .tsx and the maps that use them therefore have to come from the same list.
constexpr int kStyles[] = {0, 1, 3};
// TilesetSheet places the tiles by this number and WriteTsx states it as the column count, so the
// two must agree; the sheet is 16 * 16 = 256 pixels wide.
constexpr int kSheetColumns = 16;
// Default palette entries, which every palette keeps: the marked tiles use them.
constexpr uint8_t kMarkBlue = 1, kMarkFrame = 14, kMarkInk = 15;

std::string PictureIn(int style, int code) {
  int index = TilePictureIndex(TileColumn(static_cast<int16_t>(style)), static_cast<int16_t>(code));
  return index < 0 ? "" : std::string(PictureNames()[static_cast<size_t>(index)]);
}

// 3x5 digits and a minus sign, one row of three bits a line, for the marked tiles.
constexpr uint16_t kDigits[11] = {075557, 026227, 071747, 071717, 055711, 074717,
                                  074757, 071111, 075757, 075717, 000700};

// Each character takes 4 pixels, 3 of glyph and 1 of gap, and the + 1 leaves the last gap out of
// the centring. "-5" starts at (16 - 8 + 1) / 2 = 4; four characters, as in "1001", start at 0 and
// end at column 14.
void DrawCode(std::vector<uint8_t>& tile, int code) {
  std::string text = std::to_string(code);
  int x = (16 - static_cast<int>(text.size()) * 4 + 1) / 2;
  for (char c : text) {
    uint16_t glyph = kDigits[c == '-' ? 10 : c - '0'];
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 3; ++column) {
        if (glyph >> ((4 - row) * 3 + (2 - column)) & 1) {
          tile[(5 + row) * 16 + x + column] = kMarkInk;
        }
      }
    }
    x += 4;
  }
}

std::vector<uint8_t> MarkedTile(int code) {
  std::vector<uint8_t> tile(256, kMarkBlue);
  for (int i = 0; i < 16; ++i) {
    tile[i] = tile[15 * 16 + i] = tile[i * 16] = tile[i * 16 + 15] = kMarkFrame;
  }
  DrawCode(tile, code);
  return tile;
}

xmlNodePtr AddProperty(xmlNodePtr properties, const char* name, const char* type,
                       const std::string& value) {
  xmlNodePtr property = xmlNewChild(properties, nullptr, BAD_CAST "property", nullptr);
  xmlNewProp(property, BAD_CAST "name", BAD_CAST name);
  if (type) {
    xmlNewProp(property, BAD_CAST "type", BAD_CAST type);
  }
  xmlNewProp(property, BAD_CAST "value", BAD_CAST value.c_str());
  return property;
}

}  // namespace

std::vector<GameTile> GameTileset(const std::vector<MapSource>& maps) {
  std::vector<GameTile> tiles;
  for (int code = kLowestTileCode; code <= kHighestTileCode; ++code) {
    // One tile for each distinct picture the code shows across the styles.
    std::vector<std::pair<std::string, int>> shown;
    for (int style : kStyles) {
      shown.emplace_back(PictureIn(style, code), style);
    }
    // A picture common to all three styles makes one tile with an empty style list. The names are
    // also equal when no style has a picture, hence the second test; the loop below then adds
    // nothing.
    bool same = shown[0].first == shown[1].first && shown[1].first == shown[2].first;
    if (same && !shown[0].first.empty()) {
      tiles.push_back({code, {}, shown[0].first});
      continue;
    }
    for (const auto& [picture, style] : shown) {
      if (picture.empty()) {
        continue;
      }
      // clang 14 cannot capture a structured binding, so the lambda takes a plain reference.
      const std::string& wanted = picture;
      // The code is compared too, because two codes may share a picture and each needs its own
      // tile. Where styles 0 and 3 show A and style 1 shows B, the code gets A for {0, 3} and B
      // for {1}.
      auto found = std::find_if(tiles.begin(), tiles.end(), [&](const GameTile& tile) {
        return tile.code == code && tile.picture == wanted;
      });
      if (found == tiles.end()) {
        tiles.push_back({code, {style}, picture});
      } else {
        found->styles.push_back(style);
      }
    }
  }
  // The codes are gathered first and added afterwards, in rising order and without repeats.
  // Standing at the end, they leave the ids of the tiles with pictures independent of `maps`. A
  // code that has a picture only in another style is marked as well.
  std::set<int> marked;
  for (const MapSource& map : maps) {
    for (int16_t code : map.cells) {
      if (TileFor(tiles, code, map.style) < 0) {
        marked.insert(code);
      }
    }
  }
  for (int code : marked) {
    tiles.push_back({code, {}, ""});
  }
  return tiles;
}

// A picture for the style wins over the marked tile wherever the two stand in the list, so the
// marked one is returned only after the whole scan.
int TileFor(const std::vector<GameTile>& tiles, int code, int style) {
  int marked = -1;
  for (size_t id = 0; id < tiles.size(); ++id) {
    const GameTile& tile = tiles[id];
    if (tile.code != code) {
      continue;
    }
    if (tile.picture.empty()) {
      marked = static_cast<int>(id);
    } else if (tile.styles.empty() ||
               std::find(tile.styles.begin(), tile.styles.end(), style) != tile.styles.end()) {
      return static_cast<int>(id);
    }
  }
  return marked;
}

IndexedImage TilesetSheet(const std::vector<GameTile>& tiles, const std::string& dataDir) {
  LoadPresentPictures(dataDir);
  // Rounds up: 17 tiles give (17 + 15) / 16 = 2 rows, and the unused slots of the last row keep
  // colour 0.
  int rows = (static_cast<int>(tiles.size()) + kSheetColumns - 1) / kSheetColumns;
  IndexedImage sheet{kSheetColumns * 16, rows * 16, {}};
  sheet.indices.assign(static_cast<size_t>(sheet.width) * sheet.height, 0);
  for (size_t id = 0; id < tiles.size(); ++id) {
    std::vector<uint8_t> pixels = MarkedTile(tiles[id].code);
    if (!tiles[id].picture.empty()) {
      std::span<const uint8_t> image = Picture(tiles[id].picture);
      if (ImageWidth(image) != 16 || ImageHeight(image) != 16) {
        ToolFail(tiles[id].picture + ": a tile picture must be 16x16 in " + dataDir + "/tiles");
      }
      // The 256 colour numbers follow a header of 4 bytes; the size check above makes sure the
      // picture has that many.
      pixels.assign(image.begin() + 4, image.begin() + 4 + 256);
    }
    int left = static_cast<int>(id) % kSheetColumns * 16;
    int top = static_cast<int>(id) / kSheetColumns * 16;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        sheet.indices[static_cast<size_t>(top + y) * sheet.width + left + x] = pixels[y * 16 + x];
      }
    }
  }
  return sheet;
}

void WriteTsx(const std::string& path, const std::vector<GameTile>& tiles,
              const std::string& sheetFile, int sheetHeight) {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "tileset");
  xmlDocSetRootElement(doc, root);
  const std::pair<const char*, std::string> attributes[] = {
      {"version", "1.8"},
      {"tiledversion", "1.8.2"},
      {"name", kTilesetName},
      {"tilewidth", "16"},
      {"tileheight", "16"},
      {"tilecount", std::to_string(tiles.size())},
      {"columns", std::to_string(kSheetColumns)}};
  for (const auto& [name, value] : attributes) {
    xmlNewProp(root, BAD_CAST name, BAD_CAST value.c_str());
  }
  xmlNodePtr image = xmlNewChild(root, nullptr, BAD_CAST "image", nullptr);
  xmlNewProp(image, BAD_CAST "source", BAD_CAST sheetFile.c_str());
  xmlNewProp(image, BAD_CAST "width", BAD_CAST std::to_string(kSheetColumns * 16).c_str());
  xmlNewProp(image, BAD_CAST "height", BAD_CAST std::to_string(sheetHeight).c_str());
  for (size_t id = 0; id < tiles.size(); ++id) {
    xmlNodePtr tile = xmlNewChild(root, nullptr, BAD_CAST "tile", nullptr);
    xmlNewProp(tile, BAD_CAST "id", BAD_CAST std::to_string(id).c_str());
    xmlNodePtr properties = xmlNewChild(tile, nullptr, BAD_CAST "properties", nullptr);
    AddProperty(properties, "code", "int", std::to_string(tiles[id].code));
    AddProperty(properties, "picture", nullptr,
                tiles[id].picture.empty() ? "none (marked)" : tiles[id].picture);
    // A tile without this property serves every style; otherwise the list reads like "0,3".
    if (!tiles[id].styles.empty()) {
      std::string styles;
      for (int style : tiles[id].styles) {
        if (!styles.empty()) {
          styles += ',';
        }
        styles += std::to_string(style);
      }
      AddProperty(properties, "styles", nullptr, styles);
    }
  }
  SaveXmlDocument(path, doc);
}

void SaveXmlDocument(const std::string& path, xmlDoc* doc) {
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
  // The tree is freed before the result is tested, so `doc` is gone whether or not the dump
  // worked, and a caller must not touch it again.
  xmlFreeDoc(doc);
  if (!text || size < 0) {
    xmlFree(text);
    ToolFail(path + ": cannot make the XML document");
  }
  std::string bytes(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
  xmlFree(text);
  WriteFileBytes(path, bytes);
}
