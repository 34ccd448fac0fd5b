// Walking: the hero turns, the cell ahead is tested, and a taken step slides the view one cell
// in eight 2-pixel substeps, one display frame each.
#include "game/movement.h"

#include "game/game_state.h"
#include "game/map.h"
#include "game/view.h"
#include "platform/runtime.h"

namespace {

constexpr int kSubsteps = 8;
constexpr int kSubstepPixels = 2;

struct Offset {
  int dx, dy;
};

// The cell ahead, relative to HeroCell, for each Facing.
Offset AheadOffset(int16_t facing) {
  switch (facing) {
    case kUp: return {0, -1};
    case kDown: return {0, 1};
    case kRight: return {1, 0};
    case kLeft: return {-1, 0};
    default: return {0, 0};
  }
}

int16_t CodeAhead(int16_t facing) {
  const Offset ahead = AheadOffset(facing);
  const MapCell hero = HeroCell();
  return MapGrid(hero.column + ahead.dx, hero.row + ahead.dy);
}

}  // namespace

bool IsPassable(int16_t code) { return code > 0 && code < 1000; }

void StepHero(Direction direction) {
  Facing = direction;
  if (!IsPassable(CodeAhead(direction))) return;
  for (int substep = 0; substep < kSubsteps; ++substep) {
    ScrollOffset = static_cast<int16_t>(ScrollOffset + kSubstepPixels);
    DrawView();
    // Each substep holds for one display frame, so a step lasts the same on every machine.
    WaitNextRetrace();
  }
  ScrollOffset = 0;
  const Offset ahead = AheadOffset(direction);
  ViewX = static_cast<int16_t>(ViewX + ahead.dx);
  ViewY = static_cast<int16_t>(ViewY + ahead.dy);
}

void UpdateFrontTile() {
  // Before the first arrow key the hero faces no cell, and FrontTile keeps its value.
  if (Facing < kUp || Facing > kLeft) return;
  FrontTile = CodeAhead(Facing);
}
