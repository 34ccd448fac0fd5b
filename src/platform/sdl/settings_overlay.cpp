// Drawing the settings screen: three palette entries of its own (the panel, the text, the
// cursor's row), the rest the game's palette at half brightness, so the game shows through
// beside the panel whatever its colours, even in the middle of a fade to black.
#include "platform/sdl/settings_overlay.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/display_types.h"
#include "platform/rom_font_data.h"

namespace {

constexpr uint8_t kCursorColour = 253, kPanelColour = 254, kTextColour = 255;
constexpr int kGlyph = 8;
// The panel: whole character cells, from column 1 to 38 and row 2 to 22 of the 40x25 grid.
constexpr int kLeft = 1, kTop = 2, kColumns = 38, kRows = 21;
constexpr int kLabelWidth = 11, kKeysWidth = 16, kPadWidth = 8;

// The nearest of the entries below kCursorColour to `colour`: where the game uses one of the
// screen's own entries beside the panel.
uint8_t Nearest(const DisplayPalette& palette, const Rgb& colour) {
  int best = 0, bestDistance = INT_MAX;
  for (int i = 0; i < kCursorColour; ++i) {
    const int dr = palette[i].r - colour.r, dg = palette[i].g - colour.g,
              db = palette[i].b - colour.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) best = i, bestDistance = distance;
  }
  return static_cast<uint8_t>(best);
}

void DrawText(OverlayPicture& out, int column, int row, const std::string& text, uint8_t colour,
              size_t most) {
  const std::string shown = text.size() > most ? text.substr(0, most - 1) + "~" : text;
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto& glyph = kRomFont8x8[static_cast<unsigned char>(shown[i]) & 0x7F];
    for (int y = 0; y < kGlyph; ++y) {
      for (int x = 0; x < kGlyph; ++x) {
        if ((glyph[y] & (0x80 >> x)) == 0) continue;
        const int px = (column + static_cast<int>(i)) * kGlyph + x, py = row * kGlyph + y;
        out.pixels[static_cast<size_t>(py) * kFrameWidth + px] = colour;
      }
    }
  }
}

void Backdrop(OverlayPicture& out, const ActivePicture& shown, const DisplayPalette& palette) {
  for (int i = 0; i < kCursorColour; ++i) {
    out.palette[i] = {static_cast<uint8_t>(palette[i].r / 2),
                      static_cast<uint8_t>(palette[i].g / 2),
                      static_cast<uint8_t>(palette[i].b / 2)};
  }
  out.palette[kCursorColour] = {63, 63, 21};
  out.palette[kPanelColour] = {0, 0, 21};
  out.palette[kTextColour] = {63, 63, 63};
  out.pixels.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
  if (!shown.pixels || shown.width != kFrameWidth || shown.height != kFrameHeight) {
    out.palette[0] = {0, 0, 0};
    return;
  }
  uint8_t instead[3];
  for (int k = 0; k < 3; ++k) instead[k] = Nearest(out.palette, out.palette[kCursorColour + k]);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const uint8_t p = shown.pixels[i];
    out.pixels[i] = p >= kCursorColour ? instead[p - kCursorColour] : p;
  }
}

}  // namespace

ActivePicture OverlayPicture::Active() const {
  return {pixels.data(), kFrameWidth, kFrameHeight, 0xFF, 256};
}

OverlayPicture ComposeSettingsOverlay(const SettingsScreen& screen, const ActivePicture& shown,
                                      const DisplayPalette& palette) {
  OverlayPicture out;
  Backdrop(out, shown, palette);
  for (int y = kTop * kGlyph; y < (kTop + kRows) * kGlyph; ++y) {
    std::fill_n(out.pixels.begin() + y * kFrameWidth + kLeft * kGlyph, kColumns * kGlyph,
                kPanelColour);
  }
  const int text = kLeft + 1;
  DrawText(out, text, kTop, "SETTINGS", kTextColour, kColumns);
  DrawText(out, text + kLabelWidth, kTop + 1, "keys", kTextColour, kKeysWidth);
  DrawText(out, text + kLabelWidth + kKeysWidth + 1, kTop + 1, "pad", kTextColour, kPadWidth);
  int row = kTop + 2;
  for (const SettingsScreen::Row& r : screen.Rows()) {
    const uint8_t colour = r.cursor ? kCursorColour : kTextColour;
    const bool padCursor = r.cursor && r.column == 1;
    DrawText(out, text - 1, row, r.cursor && !padCursor ? ">" : " ", colour, 1);
    DrawText(out, text, row, r.label, colour, kLabelWidth - 1);
    const bool input = !r.padValue.empty();
    DrawText(out, text + kLabelWidth, row, r.value, padCursor ? kTextColour : colour,
             input ? kKeysWidth : kColumns - kLabelWidth - 2);
    if (input) {
      DrawText(out, text + kLabelWidth + kKeysWidth, row, padCursor ? ">" : " ", colour, 1);
      DrawText(out, text + kLabelWidth + kKeysWidth + 1, row, r.padValue, colour, kPadWidth);
    }
    ++row;
  }
  DrawText(out, text, kTop + kRows - 1, screen.Hint(), kTextColour, kColumns - 1);
  return out;
}
