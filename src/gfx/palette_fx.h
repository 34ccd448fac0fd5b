// Palette effects: the start-up palette, the map transition, fades and cross-fades between
// palette files, and saving the display palette.
#pragma once

#include <string_view>

void LoadStartupPalette();
void MapTransition();
void FadeIn(std::string_view name);
void CrossFade(std::string_view fromName, std::string_view toName);
void SetPaletteFromFile(std::string_view name);
void SavePalette(std::string_view name);
void FadeFromWhite(std::string_view name);
