// Reading a map Tiled saved, as .tmx (libxml2) or .tmj (nlohmann-json), into one description,
// then checking it against what the game can take.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "source_text.h"
#include "tiled_map.h"
#include "tool_error.h"

namespace fs = std::filesystem;

namespace {

// Tiled keeps the flips and rotation of a placed tile in the top bits of its number.
constexpr uint32_t kFlipBits = 0xF0000000u;

// Filled by the XML or the JSON tileset reader, except for `firstGid`, which belongs to the map's
// reference to the tileset and is set by the map's reader. A tile without a "code" property has no
// entry in `codes`.
struct TiledTileset {
  uint32_t firstGid = 0;
  std::string name;
  int tileWidth = 0, tileHeight = 0;
  std::map<uint32_t, int> codes;  // tile id -> the "code" property
};

// What the checks need of a saved map, whichever format it came in.
struct TiledMap {
  std::string orientation;
  int tileWidth = 0, tileHeight = 0, width = 0, height = 0;
  bool infinite = false;
  std::map<std::string, std::string> properties;
  std::vector<TiledTileset> tilesets;
  int tileLayers = 0;
  std::string encoding, compression;  // of the tile layer's data; "csv" for CSV
  std::vector<uint32_t> cells;
};

// Must not return: the callers go on as if the refused case were gone, and some, such as
// ParseJson, have no return statement after it.
[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  SourceError(path, 0, why);
}

std::string Text(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    Refuse(path, "no such file");
  }
  return bytes;
}

long Number(const std::string& path, const std::string& text, const std::string& what) {
  long value = 0;
  if (!ParseInt(text, value)) {
    Refuse(path, what + " is \"" + text + "\", not a whole number");
  }
  return value;
}

// ---- XML ----

struct XmlDoc {
  xmlDocPtr doc = nullptr;
  // Owns the parsed tree, so the nodes taken from it are valid only while this object lives. NONET
  // keeps the parser off the network, and the other two flags silence libxml2's own messages,
  // leaving Refuse to report the failure with the file's name.
  XmlDoc(const std::string& path, const std::string& bytes) {
    doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), path.c_str(), nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
      Refuse(path, "not a well-formed XML file");
    }
  }
  ~XmlDoc() { xmlFreeDoc(doc); }
};

// A missing attribute and an empty one both give "". xmlGetProp returns a copy, which has to be
// freed here.
std::string Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The type is tested first because the white space between elements shows up as text nodes among
// the children.
bool Named(xmlNodePtr node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name);
}

std::map<std::string, std::string> XmlProperties(xmlNodePtr owner) {
  std::map<std::string, std::string> properties;
  for (xmlNodePtr child = owner->children; child; child = child->next) {
    if (!Named(child, "properties")) {
      continue;
    }
    for (xmlNodePtr property = child->children; property; property = property->next) {
      if (Named(property, "property")) {
        // When a name occurs twice, the later value wins.
        properties[Attribute(property, "name")] = Attribute(property, "value");
      }
    }
  }
  return properties;
}

void ReadXmlTileset(const std::string& path, xmlNodePtr node, TiledTileset& tileset) {
  // The map's reader and ReadTilesetFile both come through here, so only what an embedded tileset
  // and a tileset file have in common is read.
  tileset.name = Attribute(node, "name");
  tileset.tileWidth = static_cast<int>(Number(path, Attribute(node, "tilewidth"), "tilewidth"));
  tileset.tileHeight = static_cast<int>(Number(path, Attribute(node, "tileheight"), "tileheight"));
  for (xmlNodePtr tile = node->children; tile; tile = tile->next) {
    if (!Named(tile, "tile")) {
      continue;
    }
    auto properties = XmlProperties(tile);
    // A tile without a code is no error by itself; CheckedMap refuses the map only when a cell
    // uses that tile.
    if (properties.count("code")) {
      tileset.codes[static_cast<uint32_t>(Number(path, Attribute(tile, "id"), "a tile id"))] =
          static_cast<int>(Number(path, properties["code"], "a tile's code"));
    }
  }
}

// Declared ahead because both map readers call it, while its body needs the XML and the JSON
// tileset readers.
TiledTileset ReadTilesetFile(const std::string& path);

void ReadXmlLayer(const std::string& path, xmlNodePtr layer, TiledMap& map) {
  // Counted even if the data turns out unreadable. Cells of several layers would run together in
  // one list, but CheckedMap refuses such a map by this count before it looks at the cells.
  ++map.tileLayers;
  for (xmlNodePtr data = layer->children; data; data = data->next) {
    if (!Named(data, "data")) {
      continue;
    }
    map.encoding = Attribute(data, "encoding");
    map.compression = Attribute(data, "compression");
    xmlChar* content = xmlNodeGetContent(data);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    // Leaves `cells` empty but the encoding recorded, so that CheckedMap can name the format in
    // its refusal. A layer with no encoding attribute ends here too, as "".
    if (map.encoding != "csv") {
      return;
    }
    // Commas and line ends both become spaces, since Tiled ends a row with a comma and a line
    // break; the text can then be split on spaces alone.
    for (char& c : text) {
      c = c == ',' ? ' ' : c;
    }
    for (char& c : text) {
      c = c == '\n' || c == '\r' ? ' ' : c;
    }
    for (const std::string& field : SplitWords(text)) {
      long gid = Number(path, field, "a cell of the tile layer");
      // The whole 32-bit range is let through because the flip bits are part of the number:
      // 2147483649 is 0x80000001, tile 1 with its top bit set, and CheckedMap refuses it with a
      // better message. A negative number has to stop here, as the cast would turn -1 into
      // 4294967295.
      if (gid < 0 || gid > 0xFFFFFFFFL) {
        Refuse(path, "a cell of the tile layer is " + field + ", no tile number");
      }
      map.cells.push_back(static_cast<uint32_t>(gid));
    }
  }
}

TiledMap ReadTmx(const std::string& path) {
  XmlDoc xml(path, Text(path));
  xmlNodePtr root = xmlDocGetRootElement(xml.doc);
  if (!root || !Named(root, "map")) {
    Refuse(path, "not a Tiled map (no <map> element)");
  }
  TiledMap map;
  map.orientation = Attribute(root, "orientation");
  map.tileWidth = static_cast<int>(Number(path, Attribute(root, "tilewidth"), "tilewidth"));
  map.tileHeight = static_cast<int>(Number(path, Attribute(root, "tileheight"), "tileheight"));
  map.width = static_cast<int>(Number(path, Attribute(root, "width"), "width"));
  map.height = static_cast<int>(Number(path, Attribute(root, "height"), "height"));
  map.infinite = Attribute(root, "infinite") == "1";
  map.properties = XmlProperties(root);
  for (xmlNodePtr child = root->children; child; child = child->next) {
    if (Named(child, "tileset")) {
      std::string source = Attribute(child, "source");
      TiledTileset tileset;
      if (source.empty()) {
        ReadXmlTileset(path, child, tileset);
      } else {
        // The reference is relative to the map's own folder, not the working directory:
        // "maps/a.tmx" naming "t.tsx" reads "maps/t.tsx".
        tileset = ReadTilesetFile((fs::path(path).parent_path() / source).string());
      }
      // Set after the tileset is read, because the assignment from ReadTilesetFile replaces the
      // whole struct, `firstGid` included.
      tileset.firstGid =
          static_cast<uint32_t>(Number(path, Attribute(child, "firstgid"), "firstgid"));
      map.tilesets.push_back(tileset);
    } else if (Named(child, "layer")) {
      ReadXmlLayer(path, child, map);
    } else if (Named(child, "group")) {
      // This loop sees only the direct children of the map, so a tile layer inside a group would
      // be missed and left out of the count. Object and image layers are passed over.
      Refuse(path, "layer groups are not taken; keep the one tile layer at the top level");
    }
  }
  return map;
}

// ---- JSON ----

using Json = nlohmann::json;

Json ParseJson(const std::string& path) {
  try {
    return Json::parse(Text(path));
  } catch (const Json::parse_error& error) {
    Refuse(path, std::string("not a well-formed JSON file (") + error.what() + ")");
  }
}

int JsonInt(const std::string& path, const Json& object, const char* key) {
  // The key is tested first because reading a missing key of a const object is undefined in
  // nlohmann. A number written as 16.0 counts as a float and is refused, and so is the string
  // "16".
  if (!object.contains(key) || !object[key].is_number_integer()) {
    Refuse(path, std::string("\"") + key + "\" is missing or no whole number");
  }
  return object[key].get<int>();
}

std::map<std::string, std::string> JsonProperties(const Json& owner) {
  std::map<std::string, std::string> properties;
  if (owner.contains("properties") && owner["properties"].is_array()) {
    for (const Json& property : owner["properties"]) {
      if (!property.contains("name") || !property.contains("value")) {
        continue;
      }
      // Other values are turned into their JSON text, so the number 3 becomes "3", just what the
      // .tmx reader gets from its attribute, and the later checks need not know the format.
      const Json& value = property["value"];
      properties[property["name"].get<std::string>()] =
          value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
  return properties;
}

void ReadJsonTileset(const std::string& path, const Json& object, TiledTileset& tileset) {
  tileset.name = object.value("name", "");
  tileset.tileWidth = JsonInt(path, object, "tilewidth");
  tileset.tileHeight = JsonInt(path, object, "tileheight");
  if (object.contains("tiles") && object["tiles"].is_array()) {
    for (const Json& tile : object["tiles"]) {
      auto properties = JsonProperties(tile);
      if (properties.count("code")) {
        tileset.codes[static_cast<uint32_t>(JsonInt(path, tile, "id"))] =
            static_cast<int>(Number(path, properties["code"], "a tile's code"));
      }
    }
  }
}

TiledMap ReadTmj(const std::string& path) {
  Json root = ParseJson(path);
  // The order matters: value() throws on anything but an object.
  if (!root.is_object() || root.value("type", "") != "map") {
    Refuse(path, "not a Tiled map (no \"type\": \"map\")");
  }
  TiledMap map;
  map.orientation = root.value("orientation", "");
  map.tileWidth = JsonInt(path, root, "tilewidth");
  map.tileHeight = JsonInt(path, root, "tileheight");
  map.width = JsonInt(path, root, "width");
  map.height = JsonInt(path, root, "height");
  map.infinite = root.value("infinite", false);
  map.properties = JsonProperties(root);
  for (const Json& entry : root.value("tilesets", Json::array())) {
    TiledTileset tileset;
    if (entry.contains("source")) {
      tileset = ReadTilesetFile(
          (fs::path(path).parent_path() / entry["source"].get<std::string>()).string());
    } else {
      ReadJsonTileset(path, entry, tileset);
    }
    // As in ReadTmx, this follows the read, which overwrites the whole struct.
    tileset.firstGid = static_cast<uint32_t>(JsonInt(path, entry, "firstgid"));
    map.tilesets.push_back(tileset);
  }
  for (const Json& layer : root.value("layers", Json::array())) {
    std::string type = layer.value("type", "");
    if (type == "group") {
      Refuse(path, "layer groups are not taken; keep the one tile layer at the top level");
    }
    if (type != "tilelayer") {
      continue;
    }
    ++map.tileLayers;
    // Tiled's JSON format takes CSV as the default, so a missing encoding means CSV here, unlike
    // in a .tmx.
    map.encoding = layer.value("encoding", "csv");
    map.compression = layer.value("compression", "");
    // CSV data is a JSON array of numbers; encoded data is a string, which leaves `cells` empty
    // for CheckedMap to refuse by its encoding.
    if (map.encoding == "csv" && layer.contains("data") && layer["data"].is_array()) {
      for (const Json& gid : layer["data"]) {
        map.cells.push_back(gid.get<uint32_t>());
      }
    }
  }
  return map;
}

TiledTileset ReadTilesetFile(const std::string& path) {
  TiledTileset tileset;
  // The tileset's own extension picks the parser, so a .tmx may name a .tsj and a .tmj a .tsx. Any
  // other extension is read as XML.
  if (fs::path(path).extension() == ".tsj" || fs::path(path).extension() == ".json") {
    ReadJsonTileset(path, ParseJson(path), tileset);
    return tileset;
  }
  XmlDoc xml(path, Text(path));
  xmlNodePtr root = xmlDocGetRootElement(xml.doc);
  if (!root || !Named(root, "tileset")) {
    Refuse(path, "not a Tiled tileset (no <tileset> element)");
  }
  ReadXmlTileset(path, root, tileset);
  return tileset;
}

// ---- the checks ----

int IntProperty(const std::string& path, const TiledMap& map, const char* name) {
  auto found = map.properties.find(name);
  if (found == map.properties.end()) {
    Refuse(path, std::string("the map property \"") + name +
                     "\" is missing (the game needs style, viewX and viewY)");
  }
  return static_cast<int>(Number(path, found->second, std::string("the property ") + name));
}

// The order of the checks carries weight. The size is limited to 1 to 60 before width and height
// are multiplied or used as divisors, and the number of tilesets is tested before the first one is
// taken. After the last check there is one code for each cell, row by row from the top left.
MapSource CheckedMap(const std::string& path, const TiledMap& tiled) {
  if (tiled.orientation != "orthogonal") {
    Refuse(path, "the map is " + tiled.orientation + "; the game's maps are orthogonal");
  }
  if (tiled.tileWidth != 16 || tiled.tileHeight != 16) {
    Refuse(path, "the tile size is " + std::to_string(tiled.tileWidth) + "x" +
                     std::to_string(tiled.tileHeight) + "; the game's cells are 16x16");
  }
  if (tiled.infinite) {
    Refuse(path, "the map is infinite; the game's maps have a fixed size");
  }
  if (tiled.width < 1 || tiled.width > 60 || tiled.height < 1 || tiled.height > 60) {
    Refuse(path, "the map is " + std::to_string(tiled.width) + " columns by " +
                     std::to_string(tiled.height) + " rows; a map holds 1 to 60 of each");
  }
  if (tiled.tileLayers != 1) {
    Refuse(path, "the map has " + std::to_string(tiled.tileLayers) +
                     " tile layers; the game's maps have exactly one");
  }
  if (tiled.tilesets.size() != 1 || tiled.tilesets[0].name != kTilesetName) {
    Refuse(path, "the map must use the game's one tileset, \"" + std::string(kTilesetName) +
                     "\", and no other");
  }
  const TiledTileset& tileset = tiled.tilesets[0];
  if (tileset.tileWidth != 16 || tileset.tileHeight != 16 || tileset.codes.empty()) {
    Refuse(path, "the tileset \"" + tileset.name + "\" is not the game's (16x16 tiles with codes)");
  }
  // Comes before the cell count, because a layer in another encoding has no cells read and would
  // otherwise be refused with a puzzling "holds 0 cells".
  if (tiled.encoding != "csv" || !tiled.compression.empty()) {
    Refuse(path, "the tile layer data is " + tiled.encoding +
                     (tiled.compression.empty() ? "" : " compressed with " + tiled.compression) +
                     ", which the tool cannot read; save the map with the tile layer format CSV");
  }
  if (tiled.cells.size() != static_cast<size_t>(tiled.width) * tiled.height) {
    Refuse(path, "the tile layer holds " + std::to_string(tiled.cells.size()) +
                     " cells, not the map's " + std::to_string(tiled.width * tiled.height));
  }
  MapSource map;
  map.style = IntProperty(path, tiled, "style");
  map.viewX = IntProperty(path, tiled, "viewX");
  map.viewY = IntProperty(path, tiled, "viewY");
  map.columns = tiled.width;
  map.rows = tiled.height;
  for (size_t at = 0; at < tiled.cells.size(); ++at) {
    uint32_t gid = tiled.cells[at];
    // Cells are named from 1, column first: in a map 20 wide, index 45 is column 45 % 20 + 1 = 6
    // and row 45 / 20 + 1 = 3.
    std::string cell = "cell (" + std::to_string(at % tiled.width + 1) + ", " +
                       std::to_string(at / tiled.width + 1) + ")";
    // Tested before the lookup, which would otherwise report a turned tile as one the tileset does
    // not have.
    if (gid & kFlipBits) {
      Refuse(path, cell + " holds a flipped or rotated tile; the game draws tiles as they are");
    }
    // With a firstgid of 1, tile number 5 is id 4. The subtraction is unsigned, so an empty cell's
    // 0 wraps round to 4294967295; the test against `firstGid` below catches that whatever the
    // lookup finds, and `code` is used only after both tests.
    auto code = tileset.codes.find(gid - tileset.firstGid);
    if (gid < tileset.firstGid || code == tileset.codes.end()) {
      Refuse(path, cell + (gid == 0 ? " is empty"
                                    : " holds tile " + std::to_string(gid) +
                                          ", which is not in the game's tileset"));
    }
    map.cells.push_back(static_cast<int16_t>(code->second));
  }
  return map;
}

}  // namespace

// The extension alone picks the reader, and its case counts: ".TMX" is refused. Both readers fill
// the same TiledMap, so CheckedMap applies the same rules to either format, and a caller gets
// either a map that passed them or a refusal naming the file.
MapSource ReadTiledMap(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  if (extension == ".tmx") {
    return CheckedMap(path, ReadTmx(path));
  }
  if (extension == ".tmj" || extension == ".json") {
    return CheckedMap(path, ReadTmj(path));
  }
  Refuse(path, "a Tiled map is a .tmx or a .tmj file");
}
