// The shared game state: plain 16-bit globals that the game's procedures read and change
// directly, the hero's statistics, and one reset back to the values the program starts with.
#pragma once

#include <cstdint>
#include <string>

inline int16_t ViewX = 0;         // map column of the view's top-left cell
inline int16_t ViewY = 0;         // map row of the view's top-left cell
inline int16_t Facing = 0;        // 0 not yet moved, else a Direction (game/movement.h)
inline int16_t ScrollOffset = 0;  // pixels slid during a step, 0 at rest
inline int16_t WalkFrame = 0;     // hero animation counter 0..3
inline int16_t HeroY = 0;         // screen row of the hero sprite's top edge
inline int16_t MapStyle = 0;      // selects the tile table
inline int16_t FrontTile = 0;     // code of the cell in front of the hero
inline bool KeyHandled = false;   // the main loop acted on a key this pass
inline bool RedrawMenu = false;   // a window closed: the open menu draws itself again
inline int16_t CursorX = 0;       // menu cursor (the shop keeps its pointer's y here)
inline int16_t CursorY = 0;       // menu cursor (the shop keeps its pointer's x here)
// The way the hero was last blocked, until he next steps (0: not blocked): a wall is announced
// once, not at every repeat of a held key.
inline int16_t BlockedFacing = 0;

// The hero's statistics.
inline int16_t HitPoints = 0;
inline int16_t MaxHitPoints = 0;
inline int16_t MagicPoints = 0;
inline int16_t MaxMagicPoints = 0;
inline int16_t Experience = 0;
inline int16_t NextLevelExperience = 0;
inline int16_t Level = 0;
inline int16_t Agility = 0;
inline int16_t Strength = 0;
inline int16_t Gold = 0;

// Book-keeping the headless runner reports: the map file last loaded, as the game named it,
// and how many times DrawView has run.
inline std::string LoadedMapName;
inline int64_t DrawViewCount = 0;

// HeroY, the menu cursor and the hero statistics get their starting values.
void SetDefaults();
// Every variable above back to 0 / clear / empty, as before SetDefaults (for tests).
void ResetGameState();
// The whole game world back to how the program starts: ResetGameState, an all-zero MapGrid and
// a black BackBuffer.
void ResetWorld();
