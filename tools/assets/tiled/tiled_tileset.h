// The one tileset every exported Tiled map shares: a tile for every picture the tile table
// gives a code in some style, and a marked tile for each code without a picture that a map
// uses, so that it can be placed too.
#pragma once

#include <string>
#include <vector>

#include "data/data_view.h"
#include "kit/png_io.h"
#include "sources/map_source.h"

constexpr const char* kTilesetName = "glimmerbrand";

struct GameTile {
  int code = 0;
  std::vector<int> styles;  // the map styles it shows this code in; empty for every style
  std::string picture;      // "grass1.mdt", or empty for a marked tile (no picture)
};

// The tiles for `maps` (the styles and cells of the maps to be exported), tile id = index.
std::vector<GameTile> GameTileset(const std::vector<MapSource>& maps);
// The tile id a cell of `code` takes in a map of `style`; -1 when the tileset has none.
int TileFor(const std::vector<GameTile>& tiles, int code, int style);
// The sheet: 16 tiles a row, each picture as the game loads it from `dataDir`, colour 0 clear;
// a marked tile shows its code in white on blue in a yellow frame.
IndexedImage TilesetSheet(const std::vector<GameTile>& tiles, const std::string& dataDir);
// The .tsx text naming `sheetFile`, every tile carrying its code (and styles, picture) as
// properties.
void WriteTsx(const std::string& path, const std::vector<GameTile>& tiles,
              const std::string& sheetFile, int sheetHeight);

struct _xmlDoc;
// Writes `doc` as an indented UTF-8 file at `path` (whole, replacing what was there) and frees it.
void SaveXmlDocument(const std::string& path, _xmlDoc* doc);
