// SDL key presses as the game's key strings (see ReadKey).
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// The key string of a key press: its character code, or "\0" and the PC scan code for keys
// without one; empty for keys the game never sees (modifiers alone).
std::string KeyString(const SDL_Keysym& sym);

// The game's keys that a gamepad gives, each beside the keyboard key that gives the same key
// string: one table for both devices. The directions (d-pad, and the left stick) repeat while
// held, by the host's own repeat; the other keys do not repeat on the pad and keep the
// desktop's repeat on the keyboard.
struct KeyBinding {
  const std::string& key;
  SDL_Scancode keyboard;
  SDL_GameControllerButton pad;
  bool repeats;
};
const std::vector<KeyBinding>& KeyBindings();
// The key string of a pad button, empty for a button the game has no use for.
std::string PadButtonKey(SDL_GameControllerButton button);
// The direction key of the left stick pushed along `axis` (negative: left or up), empty for
// other axes.
std::string StickKey(SDL_GameControllerAxis axis, bool negative);
// True for the keys the host repeats itself while held: the four directions.
bool RepeatsWhenHeld(const std::string& key);
