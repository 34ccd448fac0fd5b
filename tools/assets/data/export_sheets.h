// The larger export pictures: the palette swatches, the font sheet and a whole map.
#pragma once

#include <string>

#include "data/data_view.h"
#include "kit/png_io.h"

// 16x16 swatches of 16x16 pixels, entry 0 top-left, rows of 16 entries.
// (indices of the palette; the PNG gets its colours).
IndexedImage PaletteSheet();
// The glyphs of codes 0..127 of fontdata.dat as the game loads them, 16 a row in a grid, and a
// few lines of sample text below drawn as the game draws text.
RgbImage FontSheet(const std::string& dataDir, int scale);
// Every cell of the grid (-9..60 both ways) drawn with the game's tile table, the start view
// outlined in yellow and the hero's start cell in white.
RgbImage MapSheet(const std::string& dataDir, const std::string& mapFile);
