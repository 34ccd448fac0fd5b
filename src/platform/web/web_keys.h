// Browser key presses as the game's key strings, in plain C++ so the table is tested natively.
#pragma once

#include <string>
#include <string_view>

// What a keydown event carries: its `key` (the layout's value: "a", "A", "ArrowUp", "Escape")
// and `code` (the physical key: "KeyA", "Numpad8"), and the modifiers held.
struct BrowserKey {
  std::string_view key, code;
  bool shift = false, ctrl = false, alt = false, meta = false;
};

// The key string the window build gives for the same press: a character code, or "\0" and the
// PC scan code; empty for presses the game never sees (modifiers alone, dead keys).
std::string BrowserKeyString(const BrowserKey& press);

// True for presses the browser keeps for itself (reload, full screen, closing the tab, developer
// tools): the page lets their default action happen.
bool BrowserKeepsKey(const BrowserKey& press);
