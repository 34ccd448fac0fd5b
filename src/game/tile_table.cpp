// Which picture each tile code shows in each map style.
#include "game/tile_table.h"

#include <array>
#include <string_view>

#include "gfx/tiles.h"

namespace {

struct TileRow {
  int16_t code;
  std::string_view picture;
};

// The rows the styles 0, 1 and 3 share; codes 0 and -99 differ by style and are added below.
// clang-format off
constexpr std::array<TileRow, 40> kSharedTiles = {{
    {-35, "bedbot.mdt"},   {-34, "bedtop.mdt"},   {-33, "cwall.mdt"},    {-29, "redgem.mdt"},
    {-28, "ledgem.mdt"},   {-27, "uedgem.mdt"},   {-26, "dedgem.mdt"},   {-20, "mountain.mdt"},
    {-18, "walltop1.mdt"}, {-17, "wallre1.mdt"},  {-16, "wallle1.mdt"},  {-15, "wallf1.mdt"},
    {-2, "water1.mdt"},    {-1, "tree1.mdt"},     {1, "grass1.mdt"},     {3, "ledge.mdt"},
    {4, "redge.mdt"},      {5, "luedge.mdt"},     {6, "ruedge.mdt"},     {7, "ldedge.mdt"},
    {8, "rdedge.mdt"},     {13, "dedge.mdt"},     {14, "uedge.mdt"},     {19, "floor1.mdt"},
    {21, "wtree.mdt"},     {22, "sleftcor.mdt"},  {23, "srupcor.mdt"},   {24, "slupcor.mdt"},
    {25, "srdcor.mdt"},    {30, "path1.mdt"},     {31, "floor2.mdt"},    {32, "cave1.mdt"},
    {200, "castle1.mdt"},  {201, "village.mdt"},  {300, "floor1.mdt"},   {301, "grass1.mdt"},
    {400, "sup1.mdt"},     {401, "sdown1.mdt"},   {1001, "king1.mdt"},   {1002, "advisor.mdt"},
}};
// clang-format on

// The empty cell (code 0) is each style's ground: grass, water or sky. Code -99 is sky in the
// sky style and shows nothing in the others.
struct StyleGround {
  int16_t style;
  std::string_view ground, code99;
};
constexpr std::array<StyleGround, 3> kStyles = {{
    {0, "grass1.mdt", ""},
    {1, "water1.mdt", ""},
    {3, "sky1.mdt", "sky1.mdt"},
}};

// The table is looked up once a cell on every redraw, so it is resolved into picture numbers
// once, not searched by name each time.
std::array<StyleColumn, 3> BuildColumns() {
  std::array<StyleColumn, 3> columns{};
  for (size_t s = 0; s < kStyles.size(); ++s) {
    StyleColumn& column = columns[s];
    column.fill(-1);
    for (const TileRow& row : kSharedTiles) {
      column[row.code - kLowestTileCode] = static_cast<int8_t>(PictureIndex(row.picture));
    }
    column[0 - kLowestTileCode] = static_cast<int8_t>(PictureIndex(kStyles[s].ground));
    if (!kStyles[s].code99.empty()) {
      column[-99 - kLowestTileCode] = static_cast<int8_t>(PictureIndex(kStyles[s].code99));
    }
  }
  return columns;
}

}  // namespace

const StyleColumn* TileColumn(int16_t style) {
  static const std::array<StyleColumn, 3> columns = BuildColumns();
  switch (style) {
    case 0: return &columns[0];
    case 1: return &columns[1];
    case 3: return &columns[2];
    default: return nullptr;  // other styles have no table: no cell of theirs is drawn
  }
}

std::span<const uint8_t> TilePicture(int16_t code, int16_t style) {
  const int picture = TilePictureIndex(TileColumn(style), code);
  if (picture < 0) return {};
  return PictureBuffers()[picture];
}
