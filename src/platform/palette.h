// The palette (palette.cpp): the 256 colours of the graphics mode, and the default ones.
#pragma once

#include <cstdint>

#include "platform/display_types.h"

// The standard default palette of the graphics mode (also the first 16 colours of the message
// mode).
const DisplayPalette& DefaultPalette();

void SetPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue);
Rgb GetPaletteEntry(int16_t index);
const DisplayPalette& CurrentPalette();
