// The display's built-in character shapes, compiled from assets/fonts/ by glimmerbrand-assets:
// 8x8 for the graphics mode, 8x14 for the message mode. Bit 7 of a row byte is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

extern const std::array<std::array<uint8_t, 8>, 128> kRomFont8x8;
extern const std::array<std::array<uint8_t, 14>, 128> kRomFont8x14;
