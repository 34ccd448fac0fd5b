// The title and credits pages, and the panels and wipe of the screen module.
#pragma once

#include <cstdint>

void TitleScreen();
[[noreturn]] void CreditsScreen();
void StatsPanel();
void PortraitPanel();
int16_t NumberMagnitude(int16_t n);
void WipeScreen();
