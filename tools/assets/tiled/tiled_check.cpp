// The one place that decides whether a map Tiled saved is one the game can take, for .tmx and
// .tmj alike: every number is checked against what the game stores before it is converted, and
// a refusal names the file and the field or cell.
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>

#include "platform/error_line.h"
#include "tiled/tiled_source.h"
#include "tiled/tiled_tileset.h"

namespace {

using Kind = TiledValue::Kind;

// Tiled keeps the flips and rotation of a placed tile in the top four bits of its number.
constexpr int64_t kFlipBits = 0xF0000000, kMaxGid = 0xFFFFFFFF, kMaxTileId = 0x0FFFFFFF;
constexpr int kCellSize = 16, kMaxSide = 60;
// The value as a message quotes it: text in quotes, a JSON value as written, cut short as every
// quoted input is (a message is one line, whatever the file holds).
std::string Shown(const TiledValue& value) {
  std::string text = ShownInput(value.text);
  bool quoted = value.kind == Kind::kText || value.kind == Kind::kString;
  return quoted ? "\"" + text + "\"" : text;
}

bool IsText(const TiledValue& value) {
  return value.kind == Kind::kText || value.kind == Kind::kString;
}

bool IsText(const TiledValue& value, std::string_view wanted) {
  return IsText(value) && value.text == wanted;
}

// True when `value` is the number `wanted`, as XML text or a JSON integer.
bool IsNumber(const TiledValue& value, int64_t wanted) {
  return (value.kind == Kind::kText || value.kind == Kind::kInteger) &&
         value.text == std::to_string(wanted);
}

// True when `text` is a decimal integer (optional minus sign) of any size.
bool LooksWhole(std::string_view text) {
  if (!text.empty() && text[0] == '-') {
    text.remove_prefix(1);
  }
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The whole number `value` holds, low..high; refused as `what` otherwise. Text counts as a number
// only in the untyped XML; a JSON string where a number belongs is refused.
// `range` says the bounds in the message when they are not low..high.
int64_t Whole(const std::string& path, const std::string& what, const TiledValue& value,
              int64_t low, int64_t high, const char* range = nullptr) {
  if (value.kind == Kind::kMissing) {
    RefuseTiled(path, what + " is missing");
  }
  bool numeric = value.kind == Kind::kText || value.kind == Kind::kInteger;
  if (!numeric || !LooksWhole(value.text)) {
    RefuseTiled(path, what + " is " + Shown(value) + ", not a whole number");
  }
  int64_t number = 0;
  const char* end = value.text.data() + value.text.size();
  auto [stop, error] = std::from_chars(value.text.data(), end, number);
  if (error != std::errc() || stop != end || number < low || number > high) {
    RefuseTiled(path, what + " is " + Shown(value) + "; it must be " +
                          (range ? range : std::to_string(low) + ".." + std::to_string(high)));
  }
  return number;
}

void CheckMapFrame(const TiledMapSource& tiled) {
  const std::string& path = tiled.path;
  if (!IsText(tiled.type, "map")) {
    RefuseTiled(path, "not a Tiled map (its root is " + Shown(tiled.type) + ", not a map)");
  }
  if (!IsText(tiled.orientation, "orthogonal")) {
    RefuseTiled(path,
                "the map is " + Shown(tiled.orientation) + "; the game's maps are orthogonal");
  }
  int64_t width =
      Whole(path, "the tile width", tiled.tileWidth, 0, std::numeric_limits<int>::max());
  int64_t height =
      Whole(path, "the tile height", tiled.tileHeight, 0, std::numeric_limits<int>::max());
  if (width != kCellSize || height != kCellSize) {
    RefuseTiled(path, "the tile size is " + std::to_string(width) + "x" + std::to_string(height) +
                          "; the game's cells are 16x16");
  }
  bool finite = tiled.infinite.kind == Kind::kMissing || IsText(tiled.infinite, "0") ||
                (tiled.infinite.kind == Kind::kOther && tiled.infinite.text == "false");
  bool infinite = IsText(tiled.infinite, "1") ||
                  (tiled.infinite.kind == Kind::kOther && tiled.infinite.text == "true");
  if (infinite) {
    RefuseTiled(path, "the map is infinite; the game's maps have a fixed size");
  }
  if (!finite) {
    RefuseTiled(path, "\"infinite\" is " + Shown(tiled.infinite) + ", neither yes nor no");
  }
}

// Columns by rows, each 1..60.
std::pair<int, int> MapSize(const TiledMapSource& tiled) {
  // Any whole number is read first, so that the message shows both sides as given.
  constexpr int64_t kAny = std::numeric_limits<int64_t>::max();
  int64_t columns = Whole(tiled.path, "the width", tiled.width, -kAny, kAny, "1..60");
  int64_t rows = Whole(tiled.path, "the height", tiled.height, -kAny, kAny, "1..60");
  if (columns < 1 || columns > kMaxSide || rows < 1 || rows > kMaxSide) {
    RefuseTiled(tiled.path, "the map is " + std::to_string(columns) + " columns by " +
                                std::to_string(rows) + " rows; a map holds 1 to 60 of each");
  }
  return {static_cast<int>(columns), static_cast<int>(rows)};
}

void CheckLayers(const TiledMapSource& tiled) {
  int tileLayers = 0;
  for (size_t i = 0; i < tiled.layers.size(); ++i) {
    const TiledValue& type = tiled.layers[i].type;
    if (!IsText(type)) {
      RefuseTiled(tiled.path, "the type of layer " + std::to_string(i + 1) + " is " + Shown(type) +
                                  ", not a layer type");
    }
    if (type.text == "group") {
      RefuseTiled(tiled.path,
                  "layer groups are not taken; keep the one tile layer at the top level");
    }
    tileLayers += type.text == "tilelayer";
  }
  if (tileLayers != 1) {
    RefuseTiled(tiled.path, "the map has " + std::to_string(tileLayers) +
                                " tile layers; the game's maps have exactly one");
  }
  if (!IsText(tiled.encoding, "csv") ||
      !(tiled.compression.kind == Kind::kMissing || IsText(tiled.compression, ""))) {
    std::string compressed = IsText(tiled.compression) && !tiled.compression.text.empty()
                                 ? " compressed with " + tiled.compression.text
                                 : "";
    RefuseTiled(tiled.path, "the tile layer data is " + tiled.encoding.text + compressed +
                                ", which the tool cannot read; save the map with the tile layer "
                                "format CSV");
  }
}

// The property `name` of `properties` (the first of that name), refused when any name is no
// text or `name` is missing.
const TiledValue& Property(const std::string& path, const std::string& owner,
                           const std::vector<TiledProperty>& properties, const char* name) {
  const TiledValue* found = nullptr;
  for (size_t i = 0; i < properties.size(); ++i) {
    if (!IsText(properties[i].name)) {
      RefuseTiled(path, "property " + std::to_string(i + 1) + " of " + owner + " has the name " +
                            Shown(properties[i].name) + ", not a name");
    }
    if (!found && properties[i].name.text == name) {
      found = &properties[i].value;
    }
  }
  static const TiledValue missing;
  return found ? *found : missing;
}

// A property's value as text: a .tmx holds every value as text, so a .tmj string property
// reads the same as its int property.
TiledValue AsText(const TiledValue& value) {
  return value.kind == Kind::kString ? TiledValue{Kind::kText, value.text} : value;
}

void ReadHeader(const TiledMapSource& tiled, MapSource& map) {
  const std::string& path = tiled.path;
  auto property = [&](const char* name) {
    const TiledValue& value = Property(path, "the map", tiled.properties, name);
    if (value.kind == Kind::kMissing) {
      RefuseTiled(path, std::string("the map property \"") + name +
                            "\" is missing (the game needs style, viewX and viewY)");
    }
    return AsText(value);
  };
  int64_t style = Whole(path, "the map property \"style\"", property("style"), 0, 3);
  if (!IsMapStyle(style)) {
    RefuseTiled(path, "the map property \"style\" is " + std::to_string(style) +
                          "; the game's styles are 0, 1 and 3");
  }
  map.style = static_cast<int>(style);
  map.viewX = static_cast<int>(
      Whole(path, "the map property \"viewX\"", property("viewX"), kMinView, kMaxViewX));
  map.viewY = static_cast<int>(
      Whole(path, "the map property \"viewY\"", property("viewY"), kMinView, kMaxViewY));
}

struct CheckedTileset {
  int64_t firstGid = 1;
  std::map<int64_t, int16_t> codes;  // tile id -> the code the game stores
};

CheckedTileset CheckTileset(const TiledMapSource& tiled) {
  if (tiled.tilesetCount != 1) {
    RefuseTiled(tiled.path, "the map must use the game's one tileset, \"" +
                                std::string(kTilesetName) + "\", and no other");
  }
  const TiledTilesetSource& tileset = tiled.tilesets[0];
  if (tileset.source.kind != Kind::kMissing && !IsText(tileset.source)) {
    RefuseTiled(tiled.path,
                "the tileset's \"source\" is " + Shown(tileset.source) + ", not a file name");
  }
  CheckedTileset checked;
  checked.firstGid = Whole(tiled.path, "the tileset's firstgid", tileset.firstGid, 1, kMaxTileId);
  const std::string& path = tileset.path;
  if (tileset.type.kind != Kind::kMissing && !IsText(tileset.type, "tileset")) {
    RefuseTiled(path, "not a Tiled tileset (its root is " + Shown(tileset.type) + ")");
  }
  if (!IsText(tileset.name, kTilesetName)) {
    RefuseTiled(tiled.path, "the map must use the game's one tileset, \"" +
                                std::string(kTilesetName) + "\", and no other");
  }
  for (const TiledTile& tile : tileset.tiles) {
    int64_t id = Whole(path, "a tile id of the tileset", tile.id, 0, kMaxTileId);
    std::string owner = "tile " + std::to_string(id);
    const TiledValue& code = Property(path, owner, tile.properties, "code");
    if (code.kind == Kind::kMissing) {
      continue;
    }
    if (checked.codes.count(id)) {
      RefuseTiled(path, "the tileset lists tile " + std::to_string(id) + " twice");
    }
    checked.codes[id] = static_cast<int16_t>(
        Whole(path, "the code of " + owner + " of the tileset", AsText(code), -32768, 32767));
  }
  bool sized = IsNumber(tileset.tileWidth, kCellSize) && IsNumber(tileset.tileHeight, kCellSize);
  if (!sized || checked.codes.empty()) {
    RefuseTiled(path, "the tileset \"" + tileset.name.text +
                          "\" is not the game's (16x16 tiles with codes)");
  }
  return checked;
}

// A cell named as Tiled shows it, x and y from 0, with the game's column and row (from 1) after.
std::string Cell(size_t at, int columns) {
  const size_t x = at % columns, y = at / columns;
  return "cell x " + std::to_string(x) + ", y " + std::to_string(y) + " (the game's column " +
         std::to_string(x + 1) + ", row " + std::to_string(y + 1) + ")";
}

int16_t CellCode(const std::string& path, const std::string& cell, const TiledValue& value,
                 const CheckedTileset& tileset) {
  int64_t gid = Whole(path, cell, value, 0, kMaxGid);
  if (gid & kFlipBits) {
    RefuseTiled(path, cell + " holds a flipped or rotated tile; the game draws tiles as they are");
  }
  if (gid == 0) {
    RefuseTiled(path, cell + " is empty");
  }
  // Tiled names a tile by its ID in its tileset, the gid less the tileset's firstgid.
  if (gid < tileset.firstGid) {
    RefuseTiled(path, cell + " holds a tile of another tileset (gid " + std::to_string(gid) +
                          "); the game's tileset starts at gid " +
                          std::to_string(tileset.firstGid));
  }
  auto code = tileset.codes.find(gid - tileset.firstGid);
  if (code == tileset.codes.end()) {
    RefuseTiled(path, cell + " holds tile ID " + std::to_string(gid - tileset.firstGid) +
                          ", which is not in the game's tileset");
  }
  return code->second;
}

}  // namespace

MapSource CheckTiledMap(const TiledMapSource& tiled) {
  CheckMapFrame(tiled);
  auto [columns, rows] = MapSize(tiled);
  CheckLayers(tiled);
  CheckedTileset tileset = CheckTileset(tiled);
  size_t size = static_cast<size_t>(columns) * rows;
  if (tiled.cellCount != size) {
    RefuseTiled(tiled.path, "the tile layer holds " + std::to_string(tiled.cellCount) +
                                " cells, not the map's " + std::to_string(size));
  }
  MapSource map;
  ReadHeader(tiled, map);
  map.columns = columns;
  map.rows = rows;
  for (size_t at = 0; at < size; ++at) {
    map.cells.push_back(CellCode(tiled.path, Cell(at, columns), tiled.cells[at], tileset));
  }
  return map;
}
