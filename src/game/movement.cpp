// Walking: the hero turns, the cell ahead is tested, and a taken step slides the view one cell
// in eight 2-pixel substeps, one display frame each.
#include "game/movement.h"

#include <string_view>

#include "game/game_state.h"
#include "game/map.h"
#include "game/view.h"
#include "platform/announce.h"
#include "platform/timing.h"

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

// What a step against `code` tells a player who cannot see it: a character, whom Talk reaches
// from here, the shop's counter, or anything else that blocks.
std::string_view BlockedText(int16_t code) {
  if (code >= 1000 && code <= 1100) return "Someone stands in the way.";
  if (code == 2000) return "The shop counter is in the way.";
  return "Blocked.";
}

// Said once for a wall: a held key's repeats against it stay quiet until the hero steps or
// turns against another.
void AnnounceBlocked(Direction direction, int16_t code) {
  if (BlockedFacing == direction) return;
  BlockedFacing = direction;
  Announce(BlockedText(code));
}

}  // namespace

bool IsPassable(int16_t code) { return code > 0 && code < 1000; }

void StepHero(Direction direction) {
  Facing = direction;
  const int16_t ahead = CodeAhead(direction);
  if (!IsPassable(ahead)) return AnnounceBlocked(direction, ahead);
  BlockedFacing = 0;
  for (int substep = 0; substep < kSubsteps; ++substep) {
    ScrollOffset = static_cast<int16_t>(ScrollOffset + kSubstepPixels);
    DrawView();
    // Each substep holds for one display frame, so a step lasts the same on every machine.
    WaitNextRetrace();
  }
  ScrollOffset = 0;
  const Offset offset = AheadOffset(direction);
  ViewX = static_cast<int16_t>(ViewX + offset.dx);
  ViewY = static_cast<int16_t>(ViewY + offset.dy);
}

void UpdateFrontTile() {
  // Before the first arrow key the hero faces no cell, and FrontTile keeps its value.
  if (Facing < kUp || Facing > kLeft) return;
  FrontTile = CodeAhead(Facing);
}
