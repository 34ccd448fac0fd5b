// The map view: every visible cell and the hero composed in the BackBuffer, then shown whole.
#pragma once

#include <cstdint>
#include <span>

#include "platform/runtime.h"

inline Frame BackBuffer{};

void DrawView();
void DrawTile(int16_t x, int16_t y, int16_t code);
void DrawHero();
// The picture a code shows in a map style, or an empty span when it shows none.
std::span<const uint8_t> TilePicture(int16_t code, int16_t style);
// The whole frame to the Screen.
void PresentBuffer();
