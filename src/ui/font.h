// The game's scalable bitmap font: 6x8 glyphs from fontdata.dat, drawn as filled squares.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// FontGlyphs(code 0..128, row 0..8, column 0..6); loaded rows and columns start at 1.
struct FontGlyphTable {
  std::array<int16_t, 129 * 9 * 7> cells{};
  int16_t& operator()(int code, int row, int column) {
    return cells[(code * 9 + row) * 7 + column];
  }
  int16_t operator()(int code, int row, int column) const {
    return cells[(code * 9 + row) * 7 + column];
  }
};
inline FontGlyphTable FontGlyphs;

void LoadFont();
// Draws text on the Screen; x = 999 centres it.
void DrawText(std::string_view text, int16_t colour, int16_t x, int16_t y, int16_t scale);
