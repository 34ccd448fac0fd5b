// Which picture each tile code shows in each map style.
#include <array>
#include <string_view>

#include "game/view.h"
#include "gfx/tiles.h"

namespace {

struct TileRow {
  int16_t code;
  std::string_view picture;
};

// The rows the styles 0, 1 and 3 share; codes 0 and -99 differ by style and are picked below.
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

// The empty cell (code 0) is the style's ground: grass, water or sky. Code -99 is sky in the
// sky style and shows nothing in the others.
std::string_view StylePicture(int16_t code, int16_t style) {
  if (code == 0) {
    switch (style) {
      case 0: return "grass1.mdt";
      case 1: return "water1.mdt";
      default: return "sky1.mdt";
    }
  }
  if (code == -99) return style == 3 ? "sky1.mdt" : "";
  for (const TileRow& row : kSharedTiles) {
    if (row.code == code) return row.picture;
  }
  return "";
}

}  // namespace

std::span<const uint8_t> TilePicture(int16_t code, int16_t style) {
  // Styles other than 0, 1 and 3 have no table: no cell of theirs is drawn.
  if (style != 0 && style != 1 && style != 3) return {};
  const std::string_view name = StylePicture(code, style);
  if (name.empty()) return {};
  return Picture(name);
}
