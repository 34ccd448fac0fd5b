// The tile table resolved to picture numbers, for the view's inner loop.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Every code with a picture lies in -99..1002.
constexpr int kLowestTileCode = -99;
constexpr int kHighestTileCode = 1002;
// For each code from kLowestTileCode up, its picture's number in load order, or -1 for none.
using StyleColumn = std::array<int8_t, kHighestTileCode - kLowestTileCode + 1>;

// The picture a code shows in a map style, or an empty span when it shows none.
std::span<const uint8_t> TilePicture(int16_t code, int16_t style);

// The column of a map style, or nullptr for a style without a table (anything but 0, 1, 3).
const StyleColumn* TileColumn(int16_t style);

inline int TilePictureIndex(const StyleColumn* column, int16_t code) {
  if (column == nullptr || code < kLowestTileCode || code > kHighestTileCode) return -1;
  return (*column)[code - kLowestTileCode];
}
