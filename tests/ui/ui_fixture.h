// The interface tests' fixture: a fresh headless game state, a key script fed whenever the game
// polls an empty queue, a callback to look at the screen at each of those waits, and a test font
// that encodes every character's code in its glyph so the tests can read texts back off the
// Screen.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/map.h"
#include "gfx/tiles.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "start/startup.h"
#include "support/test_support.h"
#include "ui/dialogue.h"
#include "ui/font.h"

// Thrown when the game waits for a key after the script ran out.
struct OutOfKeys {};

class UiTest : public ::testing::Test {
 public:
  void SetUp() override {
    ResetEverything();
    SetHost(&host_);
    heard_.clear();
    host_.ListenToAnnouncements([this](int64_t, std::string_view text, AnnounceKind kind) {
      heard_.push_back((kind == AnnounceKind::kCursorItem ? "> " : "") + std::string(text));
    });
    SetScreenMode(DisplayMode::Graphics);
  }
  void TearDown() override { SetHost(nullptr); }

  // Keys handed to the game one at a time, each when it polls an empty queue.
  void Keys(std::vector<std::string> keys) { script_.assign(keys.begin(), keys.end()); }
  // Runs at every wait (an empty-queue poll), before the next key is given.
  void OnWait(std::function<void()> look) { onWait_ = std::move(look); }
  int64_t NowNanos() { return host_.NowNanos(); }
  int Bells() const { return host_.BellCount(); }
  // Every announcement so far, in order; a cursor item's starts with "> ".
  const std::vector<std::string>& Heard() const { return heard_; }

  // The barcode font: glyph row 1 holds bits 0..5 of the code, row 2 column 1 bit 6, and the
  // bottom-right cell is always ink, so even a blank reads back.
  static void InstallCodeFont() {
    for (int code = 1; code <= 126; ++code) {
      for (int bit = 0; bit < 6; ++bit) FontGlyphs(code, 1, bit + 1) = (code >> bit) & 1;
      FontGlyphs(code, 2, 1) = (code >> 6) & 1;
      FontGlyphs(code, 8, 6) = 1;
    }
  }
  // Reads back a scale-1 text drawn in `colour` with the code font at DrawText's (x, y).
  static std::string ReadText(int x, int y, int colour = 15) {
    std::string text;
    for (int left = x; left + 5 < kFrameWidth; left += 6) {
      if (Pixel(left + 5, y + 8) != colour) break;
      int code = 0;
      for (int bit = 0; bit < 6; ++bit) code |= (Pixel(left + bit, y + 1) == colour) << bit;
      code |= (Pixel(left, y + 2) == colour) << 6;
      text += static_cast<char>(code);
    }
    return text;
  }
  static int Pixel(int x, int y) { return Screen[y * kFrameWidth + x]; }

  // A 9x9 cursor picture in colour 13 with a colour-0 corner (PutImage copies it too).
  static void InstallPointer() {
    ImageBuffer& point = Picture("point.mdt");
    point.fill(13);
    point[0] = 72;
    point[1] = 0;
    point[2] = 9;
    point[3] = 0;
    point[4] = 0;
  }
  // True when the cursor picture's ink colour fills its 9x9 square at (x, y), corner aside.
  static bool PointerAt(int x, int y) {
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 9; ++column)
        if ((row || column) && Pixel(x + column, y + row) != 13) return false;
    return Pixel(x, y) == 0;
  }
  static bool SquareIs(int x, int y, int colour) {
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 9; ++column)
        if (Pixel(x + column, y + row) != colour) return false;
    return true;
  }

 private:
  HeadlessHost host_{[this] {
    if (onWait_) onWait_();
    if (script_.empty()) throw OutOfKeys{};
    QueueKey(script_.front());
    script_.pop_front();
  }};
  std::deque<std::string> script_;
  std::function<void()> onWait_;
  std::vector<std::string> heard_;
};
