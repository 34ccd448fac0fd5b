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

MapSource ReadMapSource(const std::string& path);
// Line 1 the style, line 2 "ViewY,ViewX", line 3 "MapRows,MapCols", then one line a row.
std::string MapFileText(const MapSource& map);
