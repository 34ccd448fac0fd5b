// The map view: every visible cell and the hero composed in the BackBuffer, then shown whole.
#pragma once

#include <cstdint>

#include "platform/display_types.h"

inline Frame BackBuffer{};

void DrawView();
void DrawTile(int16_t x, int16_t y, int16_t code);
void DrawHero();
// The whole frame to the Screen.
void PresentBuffer();
