// The display modes, the two pictures, and the clipped line and box drawing and picture copy
// that the interface layer draws with.
#include "platform/display.h"

#include <algorithm>
#include <cstdlib>

#include "platform/display_types.h"
#include "platform/error_line.h"
#include "platform/runtime_internal.h"

Frame Screen{};
MessagePage MessageModeScreen{};

namespace {

DisplayMode activeMode = DisplayMode::Console;

// The picture the drawing services write in the active mode; nothing in the console.
struct Surface {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  uint8_t colourMask = 0;
};

Surface ActiveSurface() {
  switch (activeMode) {
    case DisplayMode::Graphics: return {Screen.data(), kFrameWidth, kFrameHeight, 0xFF};
    case DisplayMode::Message:
      return {MessageModeScreen.data(), kMessageWidth, kMessageHeight, 0x0F};
    case DisplayMode::Console: break;
  }
  return {};
}

void ClearPixels(DisplayMode mode) {
  if (mode == DisplayMode::Graphics) Screen.fill(0);
  if (mode == DisplayMode::Message) MessageModeScreen.fill(0);
}

bool KnownMode(DisplayMode mode) {
  return mode == DisplayMode::Console || mode == DisplayMode::Graphics ||
         mode == DisplayMode::Message;
}

// The pixel of a line `i` steps along its longer axis: the shorter axis moves by the rounded
// share of its distance, so both ends land exactly and a clipped line keeps its pixels.
int LineMinor(int start, int delta, int steps, int i) {
  if (steps == 0) return start;
  const int sign = delta < 0 ? -1 : 1;
  const int64_t scaled = 2LL * i * std::abs(delta) + steps;
  return start + sign * static_cast<int>(scaled / (2LL * steps));
}

}  // namespace

void SetScreenMode(DisplayMode mode) {
  if (!KnownMode(mode))
    FailWith(5, "there is no display mode " + std::to_string(static_cast<int>(mode)));
  if (mode == activeMode) return;
  activeMode = mode;
  ClearPixels(mode);
  LoadDefaultPalette();
  HomeTextCursor();
  SetDefaultTextColour(mode);
}

void ReloadGraphicsMode() {
  activeMode = DisplayMode::Graphics;
  ClearPixels(activeMode);
  LoadDefaultPalette();
}

DisplayMode ActiveMode() { return activeMode; }

void ClearScreen() {
  ClearPixels(activeMode);
  if (activeMode == DisplayMode::Console) ClearConsole();
  HomeTextCursor();
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  const Surface s = ActiveSurface();
  if (s.pixels == nullptr) return;
  const uint8_t ink = static_cast<uint8_t>(colour) & s.colourMask;
  const int dx = x2 - x1, dy = y2 - y1;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int steps = alongX ? std::abs(dx) : std::abs(dy);
  // Only the steps whose major coordinate lies on the screen can put a pixel there, so the
  // loop covers at most one screen width or height however long the line is.
  const int majorStart = alongX ? x1 : y1;
  const int majorSign = (alongX ? dx : dy) < 0 ? -1 : 1;
  const int majorLimit = (alongX ? s.width : s.height) - 1;
  int first = majorSign > 0 ? -majorStart : majorStart - majorLimit;
  int last = majorSign > 0 ? majorLimit - majorStart : majorStart;
  first = std::max(first, 0);
  last = std::min(last, steps);
  for (int i = first; i <= last; ++i) {
    const int major = majorStart + majorSign * i;
    const int minor = alongX ? LineMinor(y1, dy, steps, i) : LineMinor(x1, dx, steps, i);
    const int x = alongX ? major : minor, y = alongX ? minor : major;
    if (x >= 0 && x < s.width && y >= 0 && y < s.height) s.pixels[y * s.width + x] = ink;
  }
}

void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  DrawLine(x1, y1, x2, y1, colour);
  DrawLine(x2, y1, x2, y2, colour);
  DrawLine(x2, y2, x1, y2, colour);
  DrawLine(x1, y2, x1, y1, colour);
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  const Surface s = ActiveSurface();
  if (s.pixels == nullptr) return;
  const uint8_t ink = static_cast<uint8_t>(colour) & s.colourMask;
  const int left = std::max<int>(std::min(x1, x2), 0);
  const int right = std::min<int>(std::max(x1, x2), s.width - 1);
  const int top = std::max<int>(std::min(y1, y2), 0);
  const int bottom = std::min<int>(std::max(y1, y2), s.height - 1);
  for (int y = top; y <= bottom; ++y) {
    if (left <= right)
      std::fill(s.pixels + y * s.width + left, s.pixels + y * s.width + right + 1, ink);
  }
}

void PutImage(int16_t x, int16_t y, std::span<const uint8_t> image) {
  // Bytes past the end of the picture's buffer read as 0, so a short buffer never reads beyond.
  const auto byteAt = [&image](size_t i) -> uint8_t { return i < image.size() ? image[i] : 0; };
  const int width = (byteAt(0) | (byteAt(1) << 8)) >> 3;
  const int height = byteAt(2) | (byteAt(3) << 8);
  if (x < 0 || y < 0 || x + width - 1 > kFrameWidth - 1 || y + height - 1 > kFrameHeight - 1) {
    FailWith(5, "a " + std::to_string(width) + " by " + std::to_string(height) + " picture at (" +
                    std::to_string(x) + ", " + std::to_string(y) + ") does not lie on the screen");
  }
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      Screen[(y + r) * kFrameWidth + x + c] = byteAt(4 + static_cast<size_t>(r) * width + c);
    }
  }
}

void ResetDisplay() {
  activeMode = DisplayMode::Console;
  Screen.fill(0);
  MessageModeScreen.fill(0);
}

void ReturnToConsole() {
  activeMode = DisplayMode::Console;
  HomeTextCursor();
  SetDefaultTextColour(DisplayMode::Console);
}
