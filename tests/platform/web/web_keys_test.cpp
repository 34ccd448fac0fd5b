// The browser's key presses as the key strings the game reads, the same as the window build's:
// character codes, or 0 and the PC scan code for keys without a character.
#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"
#include "platform/web/web_keys.h"

namespace {

// Table-driven checks of two separate decisions about one browser key press: BrowserKeyString says
// which string the game receives, and BrowserKeepsKey says whether the browser acts on the press
// itself. Each row builds its press through Press, from the browser's key value, its physical key
// code and the modifiers held, and a loop compares the answer with the row's expectation. The
// answers are independent: F11 and F12 have key strings in the first table, yet the second leaves
// them to the browser.
struct Modifiers {
  bool shift = false, ctrl = false, alt = false, meta = false;
};

// The four flags are passed by position and are all bool, so swapping two would still compile and
// quietly test the wrong modifier.
BrowserKey Press(const char* key, const char* code, Modifiers held = {}) {
  return BrowserKey{key, code, held.shift, held.ctrl, held.alt, held.meta};
}

// The pairs of rows show which input decides. Numpad8 gives "8" or the up arrow depending on the
// key value alone. Under Alt the physical code decides instead: KeyA gives scan code 30 although
// the key value is a non-ASCII letter. Ctrl turns a letter into its control character, so c, the
// third letter, becomes 3. Shift matters for Tab, while M is the same with or without it.
TEST(WebKeys, PressesGiveTheWindowBuildsKeyStrings) {
  const Modifiers shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true};
  const struct {
    BrowserKey press;
    // An empty string means the press gives the game no key, as for a modifier pressed alone.
    std::string expected;
    const char* what;
  } cases[] = {
      {Press("ArrowUp", "ArrowUp"), kUpKey, "up arrow"},
      {Press("ArrowDown", "ArrowDown"), kDownKey, "down arrow"},
      {Press("ArrowLeft", "ArrowLeft"), kLeftKey, "left arrow"},
      {Press("ArrowRight", "ArrowRight"), kRightKey, "right arrow"},
      {Press("Escape", "Escape"), kEscapeKey, "Escape"},
      {Press(" ", "Space"), kSpaceKey, "space"},
      {Press("Enter", "Enter"), kEnterKey, "Enter"},
      {Press("Enter", "NumpadEnter"), kEnterKey, "the keypad's Enter"},
      {Press("m", "KeyM"), "m", "lower-case m"},
      {Press("M", "KeyM", shift), "M", "Shift: the browser gives the capital"},
      {Press("M", "KeyM"), "M", "Caps Lock: the browser gives the capital"},
      {Press("!", "Digit1", shift), "!", "a shifted digit"},
      {Press("7", "Digit7"), "7", "a digit"},
      {Press("8", "Numpad8"), "8", "the keypad with Num Lock"},
      {Press("ArrowUp", "Numpad8"), kUpKey, "the keypad without Num Lock"},
      {Press("Home", "Numpad7"), ScanKey(71), "Home"},
      {Press("PageDown", "PageDown"), ScanKey(81), "Page Down"},
      {Press("Delete", "Delete"), ScanKey(83), "Delete"},
      {Press("F1", "F1"), kF1Key, "F1"},
      {Press("F10", "F10"), ScanKey(68), "F10"},
      {Press("F11", "F11"), ScanKey(133), "F11"},
      {Press("F12", "F12"), ScanKey(134), "F12"},
      {Press("Backspace", "Backspace"), "\b", "Backspace"},
      {Press("Tab", "Tab"), "\t", "Tab"},
      {Press("Tab", "Tab", shift), ScanKey(15), "Shift+Tab"},
      {Press("c", "KeyC", ctrl), "\x03", "Ctrl+C"},
      {Press("x", "KeyX", alt), ScanKey(45), "Alt+X"},
      {Press("\xc3\xa5", "KeyA", alt), ScanKey(30), "Alt+A where the system types a letter"},
      {Press("Shift", "ShiftLeft", shift), "", "Shift alone"},
      {Press("Control", "ControlLeft", ctrl), "", "Control alone"},
      {Press("CapsLock", "CapsLock"), "", "Caps Lock alone"},
      {Press("Dead", "BracketLeft"), "", "a dead key"},
      {Press("\xc3\xa9", "Digit2"), "", "a character outside ASCII"},
      {Press("Clear", "Numpad5"), "", "the keypad's 5 without Num Lock"},
  };
  for (const auto& c : cases) {
    // A mismatch does not stop the loop, so one run reports every failing row, each named by its
    // what text.
    EXPECT_EQ(BrowserKeyString(c.press), c.expected) << c.what;
  }
}

TEST(WebKeys, TheBrowserKeepsItsOwnShortcuts) {
  const Modifiers ctrl{.ctrl = true}, meta{.meta = true}, alt{.alt = true};
  const struct {
    BrowserKey press;
    // True leaves the press to the browser; false means the page takes it, which is what stops an
    // arrow or space from scrolling.
    bool kept;
    const char* what;
  } cases[] = {
      {Press("ArrowDown", "ArrowDown"), false, "an arrow would scroll the page"},
      {Press(" ", "Space"), false, "space would scroll the page"},
      {Press("Escape", "Escape"), false, "Escape"},
      {Press("m", "KeyM"), false, "a letter"},
      {Press("F1", "F1"), false, "F1 would open help"},
      {Press("F5", "F5"), true, "F5 reloads"},
      {Press("F11", "F11"), true, "F11 goes full screen"},
      {Press("F12", "F12"), true, "F12 opens the developer tools"},
      {Press("r", "KeyR", ctrl), true, "Ctrl+R reloads"},
      {Press("w", "KeyW", ctrl), true, "Ctrl+W closes the tab"},
      {Press("q", "KeyQ", meta), true, "Command+Q"},
      {Press("ArrowLeft", "ArrowLeft", alt), true, "Alt+Left goes back"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BrowserKeepsKey(c.press), c.kept) << c.what;
  }
}

}  // namespace
