// The window's key presses as the key strings the game reads: character codes, or 0 and the PC
// scan code for keys without a character.
#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"
#include "platform/sdl/sdl_keys.h"

namespace {

// Feeds hand-built SDL key symbols to KeyString and compares the strings it returns, so neither a
// window nor an event loop is needed. Press zeroes a whole SDL_Keysym before filling in the scan
// code, key code and modifiers, so the fields it does not set are 0. One table pairs each press
// with its expected string, and one loop at the end runs through it.
SDL_Keysym Press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.sym = sym;
  key.mod = mod;
  return key;
}

TEST(SdlKeys, EveryKeyTheGameComparesAndTheirNeighbours) {
  const struct {
    SDL_Keysym key;
    // Held as std::string because a key without a character begins with a 0 byte, where a plain C
    // string would already end.
    std::string expected;
    const char* what;
  } cases[] = {
      {Press(SDL_SCANCODE_UP, SDLK_UP), kUpKey, "up arrow"},
      {Press(SDL_SCANCODE_DOWN, SDLK_DOWN), kDownKey, "down arrow"},
      {Press(SDL_SCANCODE_LEFT, SDLK_LEFT), kLeftKey, "left arrow"},
      {Press(SDL_SCANCODE_RIGHT, SDLK_RIGHT), kRightKey, "right arrow"},
      {Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), kEscapeKey, "Escape"},
      {Press(SDL_SCANCODE_SPACE, SDLK_SPACE), kSpaceKey, "space"},
      {Press(SDL_SCANCODE_RETURN, SDLK_RETURN), kEnterKey, "Enter"},
      {Press(SDL_SCANCODE_M, SDLK_m), "m", "lower-case m"},
      {Press(SDL_SCANCODE_M, SDLK_m, KMOD_LSHIFT), "M", "shifted M, which the map ignores"},
      {Press(SDL_SCANCODE_M, SDLK_m, KMOD_CAPS), "M", "Caps Lock"},
      {Press(SDL_SCANCODE_M, SDLK_m, KMOD_CAPS | KMOD_LSHIFT), "m", "Caps Lock and Shift"},
      {Press(SDL_SCANCODE_F1, SDLK_F1), kF1Key, "F1"},
      {Press(SDL_SCANCODE_F10, SDLK_F10), ScanKey(68), "F10"},
      {Press(SDL_SCANCODE_F12, SDLK_F12), ScanKey(134), "F12"},
      {Press(SDL_SCANCODE_1, SDLK_1, KMOD_RSHIFT), "!", "shifted digit"},
      {Press(SDL_SCANCODE_KP_8, SDLK_KP_8), kUpKey, "keypad 8 without Num Lock"},
      {Press(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), "8", "keypad 8 with Num Lock"},
      {Press(SDL_SCANCODE_A, SDLK_a, KMOD_LALT), ScanKey(30), "Alt+A"},
      {Press(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), "\x03", "Ctrl+C as a control code"},
      {Press(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), "", "Shift alone"},
      {Press(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), "", "Control alone"},
  };
  // Shift and Caps Lock cancel out: either alone turns m into M, both together give m again.
  for (const auto& c : cases) EXPECT_EQ(KeyString(c.key), c.expected) << c.what;
}

}  // namespace
