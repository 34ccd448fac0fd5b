// The page's buttons and the browser's gamepads as the game's key strings: the window build's
// bindings, the stick's hysteresis, and what an unplugged pad lets go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/web/web_pad.h"

namespace {

uint32_t Bit(int button) { return uint32_t{1} << button; }

std::vector<std::string> KeysOf(const std::vector<PadChange>& changes, bool down) {
  std::vector<std::string> keys;
  for (const PadChange& change : changes) {
    if (change.down == down) keys.push_back(change.key);
  }
  return keys;
}

TEST(WebPad, PageButtonsGiveTheWindowsKeys) {
  const struct {
    PageControl control;
    std::string key;
  } cases[] = {
      {PageControl::Up, kUpKey},       {PageControl::Down, kDownKey}, {PageControl::Left, kLeftKey},
      {PageControl::Right, kRightKey}, {PageControl::A, kSpaceKey},   {PageControl::B, kEscapeKey},
      {PageControl::M, kMagicShopKey}, {PageControl::Tap, kEnterKey},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageControlKey(static_cast<int>(c.control)), c.key);
    EXPECT_EQ(IsDirectionKey(c.key), static_cast<int>(c.control) <= 3);
  }
  EXPECT_EQ(PageControlKey(8), "");
  EXPECT_EQ(PageControlKey(-1), "");
}

TEST(WebPad, StandardButtonsGiveTheWindowsBindings) {
  const struct {
    int button;
    std::string key;  // empty: a button the game does not use
  } cases[] = {
      {kPadButtonA, kSpaceKey},
      {kPadButtonB, kEscapeKey},
      {kPadButtonStart, kEscapeKey},
      {kPadButtonY, kMagicShopKey},
      {kPadDpadUp, kUpKey},
      {kPadDpadDown, kDownKey},
      {kPadDpadLeft, kLeftKey},
      {kPadDpadRight, kRightKey},
      {2, ""},  // X
      {8, ""},
      {16, ""},  // Back, the home button
  };
  for (const auto& c : cases) {
    BrowserPads pads;
    const auto down = pads.Update(0, Bit(c.button), 0, 0);
    const auto up = pads.Update(0, 0, 0, 0);
    if (c.key.empty()) {
      EXPECT_TRUE(down.empty() && up.empty()) << "button " << c.button;
      continue;
    }
    ASSERT_EQ(down.size(), 1u) << "button " << c.button;
    ASSERT_EQ(up.size(), 1u) << "button " << c.button;
    EXPECT_EQ(down[0].key, c.key);
    EXPECT_TRUE(down[0].down);
    EXPECT_FALSE(up[0].down);
    EXPECT_EQ(up[0].source, down[0].source) << "the release names another control";
    // Held on, it gives nothing more: the host repeats it.
    EXPECT_TRUE(pads.Update(0, 0, 0, 0).empty());
  }
}

TEST(WebPad, StickHasTheWindowsHysteresis) {
  // Each row: the stick's x after the last, and the keys pressed and let go at that point.
  const struct {
    double x;
    std::vector<std::string> pressed, released;
  } steps[] = {
      {0.3, {}, {}},                   // under half its travel: nothing yet
      {0.5, {kRightKey}, {}},          // half way: pushed
      {0.3, {}, {}},                   // back to 30%: still pushed (let go only under 25%)
      {0.6, {}, {}},                   // further: nothing new
      {0.2, {}, {kRightKey}},          // under a quarter: let go
      {-0.7, {kLeftKey}, {}},          // the other way
      {0.9, {kRightKey}, {kLeftKey}},  // straight across: one lets go, the other goes down
      {0.0, {}, {kRightKey}},
  };
  BrowserPads pads;
  for (const auto& step : steps) {
    const auto changes = pads.Update(1, 0, step.x, 0);
    EXPECT_EQ(KeysOf(changes, true), step.pressed) << "x = " << step.x;
    EXPECT_EQ(KeysOf(changes, false), step.released) << "x = " << step.x;
  }
  const auto up = pads.Update(1, 0, 0, -0.8);
  EXPECT_EQ(KeysOf(up, true), std::vector<std::string>{kUpKey});
  const auto down = pads.Update(1, 0, 0, 0.8);
  EXPECT_EQ(KeysOf(down, true), std::vector<std::string>{kDownKey});
}

TEST(WebPad, PadsAreApartAndAnUnpluggedPadLetsGo) {
  BrowserPads pads;
  const auto first = pads.Update(0, Bit(kPadDpadRight) | Bit(kPadButtonA), 0, 0);
  const auto second = pads.Update(1, Bit(kPadDpadRight), 0, 0.9);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  for (const PadChange& a : first) {
    for (const PadChange& b : second) EXPECT_NE(a.source, b.source);
  }
  EXPECT_NE(second[0].source, second[1].source) << "the d-pad and the stick share a repeat";
  const auto gone = pads.Remove(1);
  EXPECT_EQ(KeysOf(gone, false), (std::vector<std::string>{kRightKey, kDownKey}));
  EXPECT_TRUE(KeysOf(gone, true).empty());
  // Plugged in again in the same slot, it starts from nothing held.
  EXPECT_EQ(KeysOf(pads.Update(1, Bit(kPadDpadRight), 0, 0), true),
            std::vector<std::string>{kRightKey});
  // The first pad was not touched by the second's going.
  EXPECT_TRUE(pads.Update(0, Bit(kPadDpadRight) | Bit(kPadButtonA), 0, 0).empty());
}

}  // namespace
