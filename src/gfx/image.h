// The picture layout every picture shares: a width field (width in pixels * 8), a height, then
// the pixels row by row, one palette index a byte. Little-endian 16-bit fields.
#pragma once

#include <array>
#include <cstdint>
#include <span>

constexpr int kImageBufferBytes = 260;  // one 16x16 picture
using ImageBuffer = std::array<uint8_t, kImageBufferBytes>;

inline int ImageWidth(std::span<const uint8_t> image) {
  return image.size() < 2 ? 0 : (image[0] | (image[1] << 8)) >> 3;
}
inline int ImageHeight(std::span<const uint8_t> image) {
  return image.size() < 4 ? 0 : image[2] | (image[3] << 8);
}
