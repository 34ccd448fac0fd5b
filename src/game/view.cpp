// The map view: 22 by 15 cells and the hero composed in the BackBuffer, then shown whole.
#include "game/view.h"

#include <string_view>

#include "game/game_state.h"
#include "game/map.h"
#include "gfx/primitives.h"
#include "gfx/tiles.h"

namespace {

constexpr int kCellSize = 16;
constexpr int kHeroX = 160;

// The hero's picture by Facing (0 and 2 both face down) and by the two halves of WalkFrame.
std::string_view HeroPicture() {
  const bool second = WalkFrame >= 2;
  switch (Facing) {
    case 1: return second ? "yb2.mdt" : "yb1.mdt";
    case 3: return second ? "yr2.mdt" : "yr1.mdt";
    case 4: return second ? "yl2.mdt" : "yl1.mdt";
    default: return second ? "yf2.mdt" : "yf1.mdt";
  }
}

}  // namespace

void DrawView() {
  ++DrawViewCount;
  // The BackBuffer is never cleared: a cell without a picture keeps the previous frame's pixels.
  for (int c = -1; c <= 20; ++c) {
    for (int r = -1; r <= 13; ++r) {
      DrawTile(static_cast<int16_t>(kCellSize * c), static_cast<int16_t>(kCellSize * r),
               MapGrid(ViewX + c, ViewY + r));
    }
  }
  DrawHero();
  PresentBuffer();
}

void DrawTile(int16_t x, int16_t y, int16_t code) {
  // The map slides opposite to the hero's walk: walking right moves the cells left.
  switch (Facing) {
    case 4: x = static_cast<int16_t>(x + ScrollOffset); break;
    case 3: x = static_cast<int16_t>(x - ScrollOffset); break;
    case 1: y = static_cast<int16_t>(y + ScrollOffset); break;
    case 2: y = static_cast<int16_t>(y - ScrollOffset); break;
    default: break;
  }
  const std::span<const uint8_t> picture = TilePicture(code, MapStyle);
  if (!picture.empty()) PutTransparent(picture, x, y, BackBuffer);
}

void DrawHero() {
  // The hero stands still on the screen; only the cells slide under it.
  PutTransparent(Picture(HeroPicture()), kHeroX, HeroY, BackBuffer);
  WalkFrame = static_cast<int16_t>((WalkFrame + 1) % 4);
}

void PresentBuffer() { CopyFrame(BackBuffer, Screen); }
