// Text in the display's built-in 8x8 shapes written straight into the Screen: a colour ramp
// down the glyph rows, and the same with a drop shadow.
#include "ui/romtext.h"

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/text_output.h"

namespace {

// Row j of 0..7 between a (row 0) and b (row 7), truncated towards zero; the low byte is the
// pixel value.
uint8_t Ramp(int16_t a, int16_t b, int j) {
  return static_cast<uint8_t>(((7 - j) * a + j * b) / 7);
}

int16_t CodeOf(char character) { return static_cast<unsigned char>(character); }

void PutPixel(int x, int y, uint8_t colour) {
  // An unclipped write here would land outside the Screen and corrupt whatever memory follows
  // it, so every pixel is checked.
  if (x < 0 || x >= kFrameWidth || y < 0 || y >= kFrameHeight) return;
  Screen[y * kFrameWidth + x] = colour;
}

}  // namespace

void GradientText(int16_t x, int16_t y, std::string_view text, int16_t topColour,
                  int16_t bottomColour) {
  int left = x;
  for (const char character : text) {
    if (left > 319) return;
    const auto& shape = RomFont(CodeOf(character));
    for (int j = 0; j < 8; ++j) {
      const int py = y + j;
      if (py > 207) return;
      if (py < 0 || py > 199 || left <= -7) continue;
      const uint8_t colour = Ramp(topColour, bottomColour, j);
      for (int k = 0; k < 8; ++k) {
        if ((shape[j] >> (7 - k)) & 1) PutPixel(left + k, py, colour);
      }
    }
    left += 8;
  }
}

void ShadowText(int16_t x, int16_t y, std::string_view text, int16_t topColour,
                int16_t bottomColour, int16_t shadowTop, int16_t shadowBottom) {
  int left = x;
  for (const char character : text) {
    const auto& shape = RomFont(CodeOf(character));
    for (int j = 0; j < 8; ++j) {
      const uint8_t colour = Ramp(topColour, bottomColour, j);
      const uint8_t shade = Ramp(shadowTop, shadowBottom, j);
      const int py = y + j;
      for (int k = 0; k < 8; ++k) {
        if (!((shape[j] >> (7 - k)) & 1)) continue;
        PutPixel(left + k + 1, py + 1, shade);
        PutPixel(left + k, py, colour);
      }
    }
    left += 8;
    // Far past the right edge nothing more can show.
    if (left > 319 + 8) return;
  }
}
