// Walking: one step in four directions with a smooth 2-pixel slide, and the cell ahead.
#pragma once

#include <cstdint>

// The values Facing takes (0 means not yet moved).
enum Direction : int16_t { kUp = 1, kDown = 2, kRight = 3, kLeft = 4 };

// Faces `direction`; when the cell ahead of HeroCell can be entered, slides the view eight
// times 2 pixels, one redraw and one display frame each, then moves the view one cell.
void StepHero(Direction direction);
// Codes 1..999 can be entered; 0 (outside the stored map), negatives and 1000 up cannot.
bool IsPassable(int16_t code);
// FrontTile = the code of the cell the hero faces; unchanged while Facing is still 0.
void UpdateFrontTile();
