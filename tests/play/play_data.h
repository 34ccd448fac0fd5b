// The committed data files as the scripted plays check against them (palettes, maps, font,
// pictures, talks), and what a snapshot shows of them: palette colours, texts, the pointer,
// whole pictures, and walks over a map.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "play/play_support.h"

// ---- the data files ----

// The path of data file `name` below `dataDir`; the game's own names ("maps\gwendor.map") work
// too, their backslashes read as slashes.
std::string DataPath(std::string_view name, const std::string& dataDir = GLIMMER_DATA_DIR);

// The data bytes of a memory-dump file: all after its 7-byte header.
std::vector<uint8_t> DumpData(const std::string& path);

// The entries of a palette file, to compare with a snapshot's palette: a 7-byte header, then
// red, green, blue and a spare byte each, 6 bits a colour; at most 256.
std::vector<std::array<int, 3>> PaletteEntries(const std::string& path);

using Cell = std::pair<int, int>;  // (column, row), from 1 as the map file counts them

// A map file: style, view row, view column, rows, columns, then the cells row by row.
struct MapFile {
  int style = 0, viewX = 0, viewY = 0, rows = 0, columns = 0;
  std::vector<int> cells;  // rows * columns of them
  // The code of a cell; 0 (a cell the hero cannot enter) off the map.
  int At(Cell cell) const;
};
// Fails the test when the file has no header.
MapFile ReadMap(const std::string& path);
// The field number (from 0, as NumberFields counts) of a cell in its map file, for editing it.
size_t CellField(const MapFile& map, Cell cell);

// The font cells of the committed fontdata.dat: glyph[code][row 0..7][column 0..5], 1 for ink.
using GlyphSet = std::array<std::array<std::array<int, 6>, 8>, 129>;
const GlyphSet& GameFont();
// The field number in fontdata.dat of a glyph's top-left cell: codes from 1, eight rows of six
// cells each.
size_t GlyphField(char code);

// A picture of a dump file: the width field (in bits), the height, the pixels.
struct DumpPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};
// The menu's and the shop's pointer, as the game loads it from the committed tiles/point.mdt.
const DumpPicture& Pointer();

// One row of a talk in diag.dat and the marker that ends it ('*' waits for a key, '&' runs on,
// '@' ends the talk).
struct TalkRow {
  std::string text;
  char marker;
};
// The rows of talk `entry` (from 1) of the committed diag.dat, one quoted talk a line.
std::vector<TalkRow> TalkRows(int entry);

// ---- what a snapshot shows ----

// The PNG's colour of a 6-bit palette entry: each component widened to 8 bits (63 to 255).
uint32_t Widen(const std::array<int, 3>& colour);
// The colour palette index `index` shows in a snapshot.
uint32_t Shown(const Snapshot& snap, int index);

// The game's text as DrawText puts it at (x, y) and `scale`: every ink cell in `colour`, every
// blank cell in something else. An x of 999 centres the text. Cells off the picture are not
// looked at.
::testing::AssertionResult ShowsText(const RgbImage& png, std::string_view text, int x, int y,
                                     uint32_t colour, int scale = 1);

// Whether the pointer stands with its top-left corner at (x, y), in the snapshot's colours.
bool PointerAt(const RgbImage& png, const Snapshot& snap, int x, int y);

// Whether two pictures are the same, pixel for pixel.
bool SamePicture(const RgbImage& a, const RgbImage& b);
// The same picture from `fromRow` down, but for the hero's own cell (the snapshot's HeroY): the
// hero's picture takes turns between two steps of its walk at every draw of the view.
bool SameViewBesideHero(const RgbImage& a, const RgbImage& b, int fromRow, const Snapshot& snap);

// ---- walks over a map ----

// The four steps of the hero: the key, the move, and the Facing it leaves him with.
struct Way {
  const char* token;
  int dx, dy, facing;
};
inline constexpr Way kWays[] = {
    {"up", 0, -1, 1}, {"down", 0, 1, 2}, {"right", 1, 0, 3}, {"left", -1, 0, 4}};

// Cells the hero can step on, warps included.
bool Enterable(int code);
// The codes of the warp cells, which change the map when stepped on.
bool IsWarp(int code);

// The shortest walk from `start` to a cell that `goal` accepts, as indexes into kWays, over
// enterable cells. Warp cells other than `warp` are never stepped on, nor walked over; a `warp`
// cell (-1: none) may only end the walk.
std::optional<std::vector<int>> ShortestWalk(const MapFile& map, Cell start, int warp,
                                             const std::function<bool(Cell)>& goal);
// The keys of the shortest walk from `from` to `to` round every warp, blank-separated; fails
// the test and gives "" when there is none.
std::string Route(const MapFile& map, Cell from, Cell to);
