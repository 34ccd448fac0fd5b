// The bitmap font: loading fontdata.dat into FontGlyphs and drawing text with it on the Screen.
#include "ui/font.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/files.h"
#include "platform/read_field.h"
#include "platform/text_output.h"
#include "ui/font_error.h"

namespace {

constexpr int kFirstLoadedCode = 1;
constexpr int kLastLoadedCode = 126;
constexpr int kLastTableCode = 128;
constexpr int kGlyphRows = 8;
constexpr int kGlyphColumns = 6;

// Fills one ink cell; squares wholly off the screen are skipped before their corners could
// leave the 16-bit range (FillBox clips the rest).
void FillCell(int left, int top, int scale, int16_t colour) {
  const int right = left + scale - 1;
  const int bottom = top + scale - 1;
  if (right < 0 || left >= kFrameWidth || bottom < 0 || top >= kFrameHeight) return;
  FillBox(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
          static_cast<int16_t>(bottom), colour);
}

void DrawGlyph(int code, int16_t colour, int left, int top, int scale) {
  // Codes above the table (129..255) have no glyph and draw as a blank advance.
  if (code > kLastTableCode) return;
  for (int row = 1; row <= kGlyphRows; ++row) {
    for (int column = 1; column <= kGlyphColumns; ++column) {
      const int16_t cell = FontGlyphs(code, row, column);
      if (cell == 0) continue;
      if (cell != 1) {
        // A damaged font file: tell the player, then go on with the next cell. The bad cell
        // itself is not drawn.
        FontErrorScreen();
        continue;
      }
      if (colour == 0) continue;
      FillCell(left + (column - 1) * scale, (top + row) * scale, scale, colour);
    }
  }
}

}  // namespace

void LoadFont() {
  // Opening comes first: a missing file stops the program before the console line.
  OpenInput("fontdata.dat", 1);
  PrintText("FONTDATA.DAT found in ", false);
  PrintText("", true);
  SetScreenMode(DisplayMode::Graphics);
  for (int code = kFirstLoadedCode; code <= kLastLoadedCode; ++code) {
    for (int row = 1; row <= kGlyphRows; ++row) {
      for (int column = 1; column <= kGlyphColumns; ++column) {
        int16_t value = 0;
        ReadField(1, value);
        FontGlyphs(code, row, column) = value;
      }
    }
  }
  CloseFile();
}

void DrawText(std::string_view text, int16_t colour, int16_t x, int16_t y, int16_t scale) {
  const int size = std::clamp<int>(scale, 1, 10);
  // The glyph rows hang one step below y rounded down to a multiple of the scale, also for
  // negative y (-1 at scale 2 rounds to -2, not 0).
  const int top = static_cast<int>(std::floor(static_cast<double>(y) / size));
  int left = x;
  if (x == 999) {
    // The centring is 16-bit arithmetic: a text too long for the screen wraps around.
    const int64_t centred = 160 - static_cast<int64_t>(text.size()) * size * 3;
    left = static_cast<int16_t>(static_cast<uint16_t>(centred & 0xFFFF));
  }
  // Positions are kept wider than 16 bits so a long text only runs off the right edge.
  int64_t advance = 0;
  for (const char character : text) {
    const int code = static_cast<unsigned char>(character);
    const int64_t cellLeft = left + advance;
    DrawGlyph(code, colour, static_cast<int>(std::min<int64_t>(cellLeft, 1 << 20)), top, size);
    advance += 6 * size;
  }
}
