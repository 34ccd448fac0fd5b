// The shapes the display's parts share: the two pictures, the display modes and the palette's
// colours.
#pragma once

#include <array>
#include <cstdint>

// 320x200 one-byte pixels, pixel (x, y) at byte y * 320 + x.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 200;
constexpr int kFrameBytes = kFrameWidth * kFrameHeight;
using Frame = std::array<uint8_t, kFrameBytes>;

// The message mode: 640x350 in 16 colours, one byte (0..15) a pixel.
constexpr int kMessageWidth = 640;
constexpr int kMessageHeight = 350;
using MessagePage = std::array<uint8_t, kMessageWidth * kMessageHeight>;

enum class DisplayMode : int16_t { Console = 0, Graphics = 1, Message = 2 };

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;  // 6-bit components, 0..63
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
using DisplayPalette = std::array<Rgb, 256>;

// Widens a 6-bit palette component to the 8 bits a screen shows, as the display's converter does:
// the top bits repeat in the low ones, so 0 stays 0 and 63 becomes 255. Every picture the program
// or its tools write goes through this one conversion.
constexpr uint8_t Widen6To8(uint8_t sixBits) {
  const unsigned v = sixBits & 63u;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}
