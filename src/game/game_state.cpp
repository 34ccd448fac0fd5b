// Starting values of the shared game state, and the reset of the game world's tables.
#include "game/game_state.h"

#include "game/map.h"
#include "game/view.h"

// Starting values and resets write the same globals, so order matters: SetDefaults must follow a
// reset, which would otherwise leave the statistics at 0.
void SetDefaults() {
  HeroY = 92;
  CursorY = 8;
  CursorX = 8;
  MaxHitPoints = 30;
  // Copied from the maximum, which must be set first: the hero starts with 30 of 30.
  HitPoints = MaxHitPoints;
  MaxMagicPoints = 15;
  MagicPoints = MaxMagicPoints;
  Experience = 5;
  NextLevelExperience = 15;
  Level = 1;
  Agility = 1;
  Strength = 5;
  Gold = 100;
}

void ResetGameState() {
  ViewX = ViewY = Facing = ScrollOffset = WalkFrame = HeroY = MapStyle = FrontTile = 0;
  KeyHandled = RedrawMenu = false;
  CursorX = CursorY = BlockedFacing = 0;
  HitPoints = MaxHitPoints = MagicPoints = MaxMagicPoints = 0;
  Experience = NextLevelExperience = Level = Agility = Strength = Gold = 0;
  LoadedMapName.clear();
  DrawViewCount = 0;
}

void ResetWorld() {
  ResetGameState();
  MapGrid.Clear();
  BackBuffer.fill(0);
}
