// Walking: one step in four directions with a smooth 2-pixel slide, and the cell ahead.
#pragma once

#include <cstdint>

enum Direction : int16_t { kUp = 1, kDown = 2, kRight = 3, kLeft = 4 };

void StepHero(Direction direction);
bool IsPassable(int16_t code);
void UpdateFrontTile();
