// The map view: 22 by 15 cells and the hero composed in the BackBuffer, then shown whole.
#include "game/view.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "game/game_state.h"
#include "game/map.h"
#include "game/movement.h"
#include "game/tile_table.h"
#include "gfx/primitives.h"
#include "gfx/tiles.h"
#include "platform/display.h"
#include "platform/display_types.h"

namespace {

constexpr int kCellSize = 16;
constexpr int kHeroX = 160;

// The hero's picture by Facing (not yet moved and kDown both face the player) and by the two
// halves of WalkFrame.
std::string_view HeroPicture() {
  const bool second = WalkFrame >= 2;
  switch (Facing) {
    case kUp: return second ? "yb2.mdt" : "yb1.mdt";
    case kRight: return second ? "yr2.mdt" : "yr1.mdt";
    case kLeft: return second ? "yl2.mdt" : "yl1.mdt";
    default: return second ? "yf2.mdt" : "yf1.mdt";
  }
}

// The slide of the step in progress: the map moves opposite to the hero's walk, so walking
// right moves the cells left.
struct Slide {
  int dx = 0, dy = 0;
};
Slide CurrentSlide() {
  switch (Facing) {
    case kLeft: return {ScrollOffset, 0};
    case kRight: return {-ScrollOffset, 0};
    case kUp: return {0, ScrollOffset};
    case kDown: return {0, -ScrollOffset};
    default: return {};
  }
}

// Map tiles hold no colour 0, and a 16x16 picture without it draws exactly as a plain copy of
// its rows, which is what most cells of a redraw are. Which pictures those are is worked out
// on first use in each redraw, since the buffers are plain memory that may change in between.
enum class Opacity : int8_t { Unknown, Opaque, Transparent };
std::array<Opacity, kPictureCount> pictureOpacity{};

bool IsOpaqueCell(const ImageBuffer& picture) {
  if (ImageWidth(picture) != kCellSize || ImageHeight(picture) != kCellSize) return false;
  return std::find(picture.begin() + 4, picture.end(), 0) == picture.end();
}

bool Opaque(int picture) {
  Opacity& known = pictureOpacity[picture];
  if (known == Opacity::Unknown) {
    known = IsOpaqueCell(PictureBuffers()[picture]) ? Opacity::Opaque : Opacity::Transparent;
  }
  return known == Opacity::Opaque;
}

void CopyCell(const ImageBuffer& picture, int x, int y) {
  const uint8_t* source = picture.data() + 4;
  uint8_t* target = BackBuffer.data() + y * kFrameWidth + x;
  for (int row = 0; row < kCellSize; ++row, source += kCellSize, target += kFrameWidth) {
    std::memcpy(target, source, kCellSize);
  }
}

// One cell with the style's column already looked up: a code with no picture leaves the
// previous frame's pixels.
void PutCell(const StyleColumn* column, int16_t x, int16_t y, int16_t code) {
  const int picture = TilePictureIndex(column, code);
  if (picture < 0) return;
  const bool wholeOnFrame =
      x >= 0 && y >= 0 && x <= kFrameWidth - kCellSize && y <= kFrameHeight - kCellSize;
  if (wholeOnFrame && Opaque(picture)) {
    CopyCell(PictureBuffers()[picture], x, y);
  } else {
    PutTransparent(PictureBuffers()[picture], x, y, BackBuffer);
  }
}

}  // namespace

void DrawView() {
  ++DrawViewCount;
  // The BackBuffer is never cleared: a cell without a picture keeps the previous frame's pixels.
  // The style and the slide are the same for every cell, so they are looked up once.
  const StyleColumn* column = TileColumn(MapStyle);
  pictureOpacity.fill(Opacity::Unknown);
  const Slide slide = CurrentSlide();
  // When every cell of the view lies in the grid (the usual case) the cells are read straight
  // from its rows; otherwise through the accessor, which reads 0 outside the grid.
  const bool inside = ViewX - 1 >= kGridMin && ViewX + 20 <= kGridMax && ViewY - 1 >= kGridMin &&
                      ViewY + 13 <= kGridMax;
  for (int c = -1; c <= 20; ++c) {
    for (int r = -1; r <= 13; ++r) {
      const int16_t code =
          inside ? MapGrid.cells[(ViewY + r - kGridMin) * kGridSize + (ViewX + c - kGridMin)]
                 : MapGrid(ViewX + c, ViewY + r);
      PutCell(column, static_cast<int16_t>(kCellSize * c + slide.dx),
              static_cast<int16_t>(kCellSize * r + slide.dy), code);
    }
  }
  DrawHero();
  PresentBuffer();
}

void DrawTile(int16_t x, int16_t y, int16_t code) {
  pictureOpacity.fill(Opacity::Unknown);
  const Slide slide = CurrentSlide();
  PutCell(TileColumn(MapStyle), static_cast<int16_t>(x + slide.dx),
          static_cast<int16_t>(y + slide.dy), code);
}

void DrawHero() {
  // The hero stands still on the screen; only the cells slide under it.
  PutTransparent(Picture(HeroPicture()), kHeroX, HeroY, BackBuffer);
  WalkFrame = static_cast<int16_t>((WalkFrame + 1) % 4);
}

void PresentBuffer() { CopyFrame(BackBuffer, Screen); }
