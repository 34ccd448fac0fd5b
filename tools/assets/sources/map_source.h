// assets/maps/NAME.txt: a map drawn with legend characters standing for tile codes, and the
// map file text the game reads with LoadMap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MapSource {
  int style = 0;
  int viewX = 0;
  int viewY = 0;
  int rows = 0;
  int columns = 0;
  std::vector<int16_t> cells;  // row by row, row 1 first, column 1 first
};

// The start views a map source may hold: the view reads one cell around its 20x13 cells, and
// these bounds keep all of it in the 60x60 grid. The styles are 0, 1 and 3.
constexpr long kMinView = -8, kMaxViewX = 40, kMaxViewY = 47;
constexpr bool IsMapStyle(long style) { return style == 0 || style == 1 || style == 3; }

// The four maps the game loads, by their file stems.
const std::vector<std::string>& GameMapNames();

MapSource ReadMapSource(const std::string& path);
bool SameMap(const MapSource& a, const MapSource& b);
// The source text of `map`. When `oldPath` holds a source that still reads, its comments,
// legend and keys are kept (its style and view lines take the new values) and only new codes get
// new legend lines; when it is this map already, its bytes come back unchanged.
std::string MapSourceText(const std::string& name, const MapSource& map,
                          const std::string& oldPath);
// Line 1 the style, line 2 "ViewY,ViewX", line 3 "MapRows,MapCols", then one line a row.
std::string MapFileText(const MapSource& map);
