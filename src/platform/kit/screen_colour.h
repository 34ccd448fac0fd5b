// A palette entry packed into one 32-bit colour, widened to 8 bits a component as the display
// shows it. Three orders are in use: 0x00RRGGBB (pictures compared in the tests and the tool),
// 0xFFRRGGBB (the window's ARGB textures) and bytes R, G, B, A in memory (the page's canvas).
#pragma once

#include <cstdint>

#include "platform/display_types.h"

constexpr uint32_t PackRgb(const Rgb& c) {
  return uint32_t{Widen6To8(c.r)} << 16 | uint32_t{Widen6To8(c.g)} << 8 | Widen6To8(c.b);
}

constexpr uint32_t PackArgb(const Rgb& c) { return 0xFF000000u | PackRgb(c); }

// Read as a little-endian 32-bit word, which is what every target of the page is.
constexpr uint32_t PackRgbaBytes(const Rgb& c) {
  return 0xFF000000u | uint32_t{Widen6To8(c.b)} << 16 | uint32_t{Widen6To8(c.g)} << 8 |
         Widen6To8(c.r);
}
