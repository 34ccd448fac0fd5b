// The title and credits pages, and the panels and wipe of the screen module.
#pragma once

#include <cstdint>
#include <span>

void TitleScreen();
[[noreturn]] void CreditsScreen();
void StatsPanel();
void PortraitPanel();
// Draws a masked sprite on the Screen: each pixel ANDed with the mask Image, then ORed with the
// sprite Image (the mask gives the size), clipped to the screen.
void PutMasked(int16_t x, int16_t y, std::span<const uint8_t> mask,
               std::span<const uint8_t> sprite);
int16_t NumberMagnitude(int16_t n);
void WipeScreen();
