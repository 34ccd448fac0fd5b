// Palette effects: the start-up palette, fades to black and white and up to a palette file,
// cross-fades between palette files, and saving the display palette.
#pragma once

#include <cstdint>
#include <string_view>

void LoadStartupPalette();
void FadeOut(int16_t n);
void FadeToWhite(int16_t n);
void FadeIn(std::string_view name);
void CrossFade(std::string_view fromName, std::string_view toName);
void SetPaletteFromFile(std::string_view name);
void SavePalette(std::string_view name);
void FadeFromWhite(std::string_view name);
