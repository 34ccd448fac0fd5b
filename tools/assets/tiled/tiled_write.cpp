// Writing a game map as a Tiled .tmx with libxml2.
#include <libxml/tree.h>

#include "game/warps.h"
#include "kit/tool_error.h"
#include "tiled/tiled_map.h"

namespace {

// Builds a Tiled map as an XML tree in memory and hands it to SaveXmlDocument, which writes and
// frees it. WriteTmx goes over the cells twice: first to turn each code into a tile number through
// TileFor, then to put a labelled box on the cells whose code Marker has a name for. The tile list
// has to be the one the tileset file was written from, or the numbers would pick other tiles.
void SetAttributes(xmlNodePtr node,
                   std::initializer_list<std::pair<const char*, std::string>> attributes) {
  for (const auto& [name, value] : attributes) {
    xmlNewProp(node, BAD_CAST name, BAD_CAST value.c_str());
  }
}

void AddIntProperty(xmlNodePtr properties, const char* name, int value) {
  xmlNodePtr property = xmlNewChild(properties, nullptr, BAD_CAST "property", nullptr);
  SetAttributes(property, {{"name", name}, {"type", "int"}, {"value", std::to_string(value)}});
}

std::string WarpLabel(int code) {
  for (const Warp& warp : WarpTable()) {
    if (warp.code != code) {
      continue;
    }
    // Without a backslash, find gives npos and npos + 1 is 0, so the whole name is kept.
    std::string to(warp.file.substr(warp.file.find('\\') + 1));
    if (!warp.startView) {
      return "warp " + std::to_string(code) + " to " + to + " (its start view)";
    }
    // A start view is the top-left cell of the screen; the hero stands 10 columns and 6 rows
    // further on, the same offset WriteTmx uses for his start cell.
    return "warp " + std::to_string(code) + " to " + to + ", arriving on (" +
           std::to_string(warp.startView->x + 10) + ", " + std::to_string(warp.startView->y + 6) +
           ")";
  }
  return "";
}

// What a cell's code is worth a label for, or "".
std::pair<std::string, std::string> Marker(int code) {
  if (code == 1001) {
    return {"the king (talk: his dialogue)", "character"};
  }
  if (code == 1002) {
    return {"the advisor (talk: his dialogue)", "character"};
  }
  if (code == 2000) {
    return {"the magic shop (talk)", "shop"};
  }
  // The name stays empty when no warp has the code, and WriteTmx then draws no box.
  std::string warp = WarpLabel(code);
  return {warp, warp.empty() ? "" : "warp"};
}

// Ids count up from 1, so after the last Add `nextId` is the first free one. Positions and sizes
// are in pixels.
struct ObjectLayer {
  xmlNodePtr group;
  int nextId = 1;
  void Add(const std::string& name, const std::string& type, int x, int y, int width, int height) {
    xmlNodePtr object = xmlNewChild(group, nullptr, BAD_CAST "object", nullptr);
    SetAttributes(object, {{"id", std::to_string(nextId++)},
                           {"name", name},
                           {"type", type},
                           {"x", std::to_string(x)},
                           {"y", std::to_string(y)},
                           {"width", std::to_string(width)},
                           {"height", std::to_string(height)}});
  }
};

}  // namespace

void WriteTmx(const std::string& path, const MapSource& map, const std::vector<GameTile>& tiles,
              const std::string& tsxFile) {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "map");
  xmlDocSetRootElement(doc, root);
  std::string csv = "\n";
  for (int row = 0; row < map.rows; ++row) {
    for (int column = 0; column < map.columns; ++column) {
      int code = map.cells[static_cast<size_t>(row) * map.columns + column];
      int id = TileFor(tiles, code, map.style);
      // GameTileset marks the codes its maps use without a picture, so a code can lack a tile only
      // when `tiles` was built without this map.
      if (id < 0) {
        ToolFail(path + ": no tile for code " + std::to_string(code));
      }
      bool last = row == map.rows - 1 && column == map.columns - 1;
      // Tile numbers start at the firstgid of 1, because 0 means an empty cell to Tiled. Every
      // cell but the last is followed by a comma, also at a row's end: ids 0 to 3 in a 2x2 map
      // give "1,2,", then "3,4".
      csv += std::to_string(id + 1) + (last ? "\n" : ",");
    }
    if (row < map.rows - 1) {
      csv += "\n";
    }
  }
  xmlNodePtr properties = xmlNewChild(root, nullptr, BAD_CAST "properties", nullptr);
  AddIntProperty(properties, "style", map.style);
  AddIntProperty(properties, "viewX", map.viewX);
  AddIntProperty(properties, "viewY", map.viewY);
  AddIntProperty(properties, "columns", map.columns);
  AddIntProperty(properties, "rows", map.rows);
  xmlNodePtr tileset = xmlNewChild(root, nullptr, BAD_CAST "tileset", nullptr);
  SetAttributes(tileset, {{"firstgid", "1"}, {"source", tsxFile}});
  xmlNodePtr layer = xmlNewChild(root, nullptr, BAD_CAST "layer", nullptr);
  SetAttributes(layer, {{"id", "1"},
                        {"name", "cells"},
                        {"width", std::to_string(map.columns)},
                        {"height", std::to_string(map.rows)}});
  xmlNodePtr data = xmlNewChild(layer, nullptr, BAD_CAST "data", BAD_CAST csv.c_str());
  SetAttributes(data, {{"encoding", "csv"}});

  ObjectLayer markers{xmlNewChild(root, nullptr, BAD_CAST "objectgroup", nullptr)};
  SetAttributes(markers.group, {{"id", "2"}, {"name", "markers"}});
  for (int row = 0; row < map.rows; ++row) {
    for (int column = 0; column < map.columns; ++column) {
      auto [name, type] = Marker(map.cells[static_cast<size_t>(row) * map.columns + column]);
      if (!name.empty()) {
        markers.Add(name, type, column * 16, row * 16, 16, 16);
      }
    }
  }
  // Cell (1, 1) is the map's top-left corner at pixel (0, 0).
  markers.Add("start view", "view", (map.viewX - 1) * 16, (map.viewY - 1) * 16, 320, 200);
  // A view at (1, 1) puts the hero at pixel (160, 96), which is cell (11, 7) counted from 1.
  markers.Add("the hero's start cell", "hero", (map.viewX + 9) * 16, (map.viewY + 5) * 16, 16, 16);

  // Set last because nextobjectid is known only once all markers are added; XML attributes still
  // come out before the children.
  SetAttributes(root, {{"version", "1.8"},
                       {"tiledversion", "1.8.2"},
                       {"orientation", "orthogonal"},
                       {"renderorder", "right-down"},
                       {"width", std::to_string(map.columns)},
                       {"height", std::to_string(map.rows)},
                       {"tilewidth", "16"},
                       {"tileheight", "16"},
                       {"infinite", "0"},
                       {"nextlayerid", "3"},
                       {"nextobjectid", std::to_string(markers.nextId)}});
  SaveXmlDocument(path, doc);
}
