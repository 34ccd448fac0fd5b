// Reading a .tmj map or .tsj tileset with nlohmann-json, values kept as written.
//
// A file nesting past kMaxNesting is refused before it is parsed, so no deeper tree is ever
// built: the library's dump(), copies and comparisons recurse, and a value nested 65,000 deep
// would overflow the stack in them. The tree is then only read through const references and
// find(), with every value's type looked at before it is used, so no library call can throw.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "tiled/tiled_source.h"

namespace {

using Json = nlohmann::json;
using Kind = TiledValue::Kind;

// The deepest nesting of lists and objects in `text`, counting brackets outside strings. For as
// far as the text is well-formed JSON this is exactly the parser's depth; past a fault the
// parser stops anyway. (nlohmann's parser callback could count depth too, but its DOM builder
// then rescans a list at every object closed in it, quadratic in a long list of objects.)
int Nesting(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      i += c == '\\';  // the escaped character is never a quote that ends the string
      inString = c != '"';
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Line and column (from 1) of byte `at` of `text`.
std::string Position(const std::string& text, size_t at) {
  at = std::min(at, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < at; ++i) {
    column = text[i] == '\n' ? 1 : column + 1;
    line += text[i] == '\n';
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

Json ParseJson(const std::string& path) {
  const std::string text = ReadTiledFile(path);
  if (Nesting(text) > kMaxNesting) {
    RefuseTiled(path, "nests lists and objects more than " + std::to_string(kMaxNesting) +
                          " deep; a Tiled file needs a few levels");
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    // byte is one past the character that stopped the parse.
    RefuseTiled(path, "not a well-formed JSON file (" +
                          Position(text, error.byte > 0 ? error.byte - 1 : 0) + ")");
  } catch (const Json::exception&) {
    // The parser's only other refusal: a number past the range of a double (1e400).
    RefuseTiled(path, "not a JSON file the tool can read (a number too large for any type)");
  }
}

const Json* Member(const Json& object, const char* key) {
  if (!object.is_object()) {
    return nullptr;
  }
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

TiledValue Value(const Json* value) {
  if (!value) {
    return {};
  }
  if (value->is_string()) {
    return {Kind::kString, value->get_ref<const std::string&>()};
  }
  if (value->is_number_integer()) {  // signed and unsigned
    return {Kind::kInteger, value->dump()};
  }
  if (value->is_array()) {
    return {Kind::kOther, "a list"};
  }
  if (value->is_object()) {
    return {Kind::kOther, "an object"};
  }
  return {Kind::kOther, value->dump()};  // true, false, null, a number with a fraction
}

TiledValue Field(const Json& object, const char* key) { return Value(Member(object, key)); }

// The elements of object[key] when it is a list; nothing otherwise.
const Json& List(const Json& object, const char* key) {
  static const Json empty = Json::array();
  const Json* list = Member(object, key);
  return list && list->is_array() ? *list : empty;
}

std::vector<TiledProperty> Properties(const Json& owner) {
  std::vector<TiledProperty> properties;
  for (const Json& property : List(owner, "properties")) {
    properties.push_back({Field(property, "name"), Field(property, "value")});
  }
  return properties;
}

void ReadTilesetObject(const Json& object, TiledTilesetSource& tileset) {
  tileset.name = Field(object, "name");
  tileset.tileWidth = Field(object, "tilewidth");
  tileset.tileHeight = Field(object, "tileheight");
  for (const Json& tile : List(object, "tiles")) {
    tileset.tiles.push_back({Field(tile, "id"), Properties(tile)});
  }
}

TiledTilesetSource MapTileset(const std::string& path, const Json& entry) {
  TiledValue source = Field(entry, "source");
  TiledTilesetSource tileset;
  if (source.kind == Kind::kString) {
    tileset = ReadTilesetFile(path, source.text);
  } else if (source.kind == Kind::kMissing) {
    tileset.path = path;
    ReadTilesetObject(entry, tileset);
  } else {
    tileset.path = path;  // a source that names no file: left for the checks to refuse
  }
  tileset.source = source;
  tileset.firstGid = Field(entry, "firstgid");
  return tileset;
}

void ReadTileLayer(const Json& layer, TiledMapSource& map) {
  map.encoding = Field(layer, "encoding");
  if (map.encoding.kind == Kind::kMissing) {
    map.encoding = {Kind::kString, "csv"};  // the format's default: "data" is a list of gids
  }
  map.compression = Field(layer, "compression");
  const Json* data = Member(layer, "data");
  if (map.encoding.text != "csv" || !data || !data->is_array()) {
    return;
  }
  map.cellCount = data->size();
  for (const Json& cell : *data) {
    if (map.cells.size() == kMaxStoredCells) {
      break;
    }
    map.cells.push_back(Value(&cell));
  }
}

}  // namespace

TiledMapSource ReadTmjSource(const std::string& path) {
  const Json root = ParseJson(path);
  TiledMapSource map;
  map.path = path;
  map.type = Field(root, "type");
  map.orientation = Field(root, "orientation");
  map.tileWidth = Field(root, "tilewidth");
  map.tileHeight = Field(root, "tileheight");
  map.width = Field(root, "width");
  map.height = Field(root, "height");
  map.infinite = Field(root, "infinite");
  map.properties = Properties(root);
  const Json& tilesets = List(root, "tilesets");
  map.tilesetCount = tilesets.size();
  for (const Json& entry : tilesets) {
    if (map.tilesets.size() == kMaxReadTilesets) {
      break;
    }
    map.tilesets.push_back(MapTileset(path, entry));
  }
  bool tileLayerRead = false;
  for (const Json& layer : List(root, "layers")) {
    TiledValue type = Field(layer, "type");
    if (type.kind == Kind::kString && type.text == "tilelayer" && !tileLayerRead) {
      ReadTileLayer(layer, map);
      tileLayerRead = true;
    }
    map.layers.push_back({type});
  }
  return map;
}

TiledTilesetSource ReadTsjSource(const std::string& path) {
  const Json root = ParseJson(path);
  TiledTilesetSource tileset;
  tileset.path = path;
  tileset.type = Field(root, "type");
  ReadTilesetObject(root, tileset);
  return tileset;
}
