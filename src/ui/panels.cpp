// The small panels and the wipe of the screen module: the stats panel with its portrait, the
// magnitude of a number through its number text, and the closing wipe. Library routines: no
// game code calls them (see docs/FAITHFUL.md).
#include "ui/panels.h"

#include <algorithm>
#include <span>
#include <string>

#include "game/game_state.h"
#include "gfx/image.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/read_field.h"
#include "ui/font.h"
#include "ui/status.h"
#include "ui/windows.h"

namespace {

// The portrait, its mask and its sprite. Nothing ever loads them, so they stay zero-filled
// (width and height 0) and the panel shows only its frame.
ImageBuffer PortraitPicture{};
ImageBuffer PortraitMask{};
ImageBuffer PortraitSprite{};

}  // namespace

void PutMasked(int16_t x, int16_t y, std::span<const uint8_t> mask,
               std::span<const uint8_t> sprite) {
  // The mask clears the pixels the sprite covers (AND), the sprite then sets its own (OR).
  // Both go pixel by pixel onto the Screen, clipped to it; only the pixels both buffers hold
  // are drawn.
  const int width = ImageWidth(mask);
  const int height = ImageHeight(mask);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int px = x + column;
      const int py = y + row;
      if (px < 0 || px >= kFrameWidth || py < 0 || py >= kFrameHeight) continue;
      const size_t index = 4 + static_cast<size_t>(row) * width + column;
      if (index >= mask.size() || index >= sprite.size()) return;  // the pictures end here
      uint8_t& pixel = Screen[py * kFrameWidth + px];
      pixel = static_cast<uint8_t>((pixel & mask[index]) | sprite[index]);
    }
  }
}

void PortraitPanel() {
  DrawFramedBox(100, 25, 225, 125);
  PutImage(104, 28, PortraitPicture);
  PutMasked(120, 50, PortraitMask, PortraitSprite);
}

void StatsPanel() {
  PortraitPanel();
  DrawFramedBox(0, 0, 50, 47);
  DrawText("HP:" + NumberText(HitPoints), 15, 5, 5, 1);
  DrawText("MP:" + NumberText(MagicPoints), 15, 5, 15, 1);
  DrawText("XP:" + NumberText(Experience), 15, 5, 25, 1);
  DrawText("LEV:" + NumberText(Level), 15, 5, 35, 1);
}

int16_t NumberMagnitude(int16_t n) {
  // The magnitude of -32768 does not fit: the conversion stops the program with "Overflow".
  return ConvertNumberField(NumberText(n).substr(1));
}

void WipeScreen() {
  for (int16_t i = 0; i <= 100; ++i) {
    DrawLine(0, i, 320, i, 0);
    DrawLine(0, static_cast<int16_t>(200 - i), 320, static_cast<int16_t>(200 - i), 0);
    TypeDelay(kTypingDelay);
  }
}
