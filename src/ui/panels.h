// The small panels and the wipe of the screen module: the stats panel with its portrait, the
// masked sprite, the magnitude of a number and the closing wipe.
//
// ---- The library ----
// No game code calls any of these: they are kept whole and tested, for mods and later screens
// to build on; see docs/FAITHFUL.md.
#pragma once

#include <cstdint>
#include <span>

void StatsPanel();
void PortraitPanel();
// Draws a masked sprite on the Screen: each pixel ANDed with the mask Image, then ORed with the
// sprite Image (the mask gives the size), clipped to the screen.
void PutMasked(int16_t x, int16_t y, std::span<const uint8_t> mask,
               std::span<const uint8_t> sprite);
int16_t NumberMagnitude(int16_t n);
void WipeScreen();
