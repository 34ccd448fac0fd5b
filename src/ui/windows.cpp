// The window toolkit: the framed box every window uses, typewriter text and the key wait.
#include "ui/windows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/timing.h"
#include "ui/font.h"

void DrawFramedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  FillBox(x1, y1, x2, y2, 1);
  DrawBox(x1, y1, x2, y2, 24);
  DrawBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 28);
  DrawBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 30);
}

void DrawMessageWindow() { DrawFramedBox(0, 140, 320, 190); }

void TypeDelay(double count) {
  // Rounded to the nearest integer as the classic integer conversion does (halves to even).
  const double rounded = std::nearbyint(count);
  if (!(rounded >= 1.0)) return;  // none for 0, negatives and NaN
  const int64_t pauses = static_cast<int64_t>(std::min(rounded, 1e9));
  for (int64_t i = 0; i < pauses; ++i) ShortPause();
}

void TypeText(std::string_view text, int16_t y) {
  int x = 5;
  for (const char character : text) {
    // Past the right edge nothing shows; the column is held there so it stays in 16 bits.
    DrawText(std::string_view(&character, 1), 15, static_cast<int16_t>(std::min(x, 32000)), y, 1);
    TypeDelay(kTypingDelay);
    x += 6;
  }
}

void WaitForKey() {
  // ReadKey lets the host sleep while the queue is empty, so this loop does not spin.
  while (ReadKey().empty()) {
  }
}
