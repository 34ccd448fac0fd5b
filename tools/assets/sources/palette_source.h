// assets/palette.txt: the game's 256 colours, built from the display's default colours, named
// ramps and single entries, and the names the picture sources use to refer to them.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/display_types.h"

struct PaletteSource {
  std::array<Rgb, 256> colours{};
  std::array<bool, 256> given{};
  std::map<std::string, int> names;  // "grass.2", "white_hi", "default.7" -> index
  int defaultLast = -1;              // entries 0..defaultLast came from the default palette
};

PaletteSource ReadPaletteSource(const std::string& path);
// The 1024 data bytes of nmedia.pal: r, g, b, 0 for every entry.
std::vector<uint8_t> PaletteBytes(const PaletteSource& palette);
// Resolves a colour reference (a number 0..255, default.N or NAME.k); -1 when it names nothing.
int ResolveColour(const PaletteSource& palette, const std::string& reference);
// The name a picture source should use for an index: the ramp name when there is one, else the
// number.
std::string ColourName(const PaletteSource& palette, int index);
