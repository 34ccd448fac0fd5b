// Palette effects: the start-up palette, fades to black and white and up to a palette file,
// cross-fades between palette files, and saving the display palette.
#pragma once

#include <cstdint>
#include <string_view>

// Sets all 256 entries from "nmedia.pal", read into a buffer two bytes larger than a palette.
void LoadStartupPalette();
// n + 1 passes towards black over entries 1..255, one retrace each (none for n of 0 to 2);
// only the low byte of n counts, read as signed, so a negative n makes no pass. Entry 0 stays.
void FadeOut(int16_t n);
// As FadeOut, towards white (63, 63, 63).
void FadeToWhite(int16_t n);
// Every entry to black, then 64 paced steps up towards `name`.pal; a component never falls.
void FadeIn(std::string_view name);
// 65 paced steps blended from one palette file to the other; an empty name stands for black.
void CrossFade(std::string_view fromName, std::string_view toName);
// All 256 entries from `name`.pal at once; an empty name sets black.
void SetPaletteFromFile(std::string_view name);
// Writes the display palette as `name`.pal (1023 bytes: no spare byte after entry 255); an empty
// name writes nothing.
void SavePalette(std::string_view name);
// Every entry to white, then 64 paced steps down towards `name`.pal; a component never rises.
void FadeFromWhite(std::string_view name);
