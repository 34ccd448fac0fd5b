// Map files and the map grid: cells for columns and rows -9..60, one 16-bit code each.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

constexpr int kGridMin = -9;
constexpr int kGridMax = 60;
constexpr int kGridSize = kGridMax - kGridMin + 1;  // 70
constexpr int kMaxStoredSide = 60;

// The cells, one row of 70 after another. Cells outside the grid read as 0 and ignore writes.
struct MapGridTable {
  std::array<int16_t, kGridSize * kGridSize> cells{};
  int16_t operator()(int column, int row) const;
  void Set(int column, int row, int16_t code);
  void Clear();
};
inline MapGridTable MapGrid;

struct MapCell {
  int column, row;
};

void LoadMap(std::string_view fileName);
// The cell under the hero: always view cell (10, 6), (ViewX + 10, ViewY + 6); a step moves the
// view, never the hero.
MapCell HeroCell();
// True when HeroCell holds `code`.
bool HeroStandsOn(int16_t code);
