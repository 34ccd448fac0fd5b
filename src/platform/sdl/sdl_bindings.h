// The keys and pad buttons of each game input, as the settings name them, resolved to SDL's
// codes for the window host's input.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/sdl/settings.h"

class InputBindings {
 public:
  InputBindings() : InputBindings(DefaultSettings()) {}
  explicit InputBindings(const Settings& settings);

  // The input `key` is bound to, if any (the first in the file's order).
  std::optional<GameInput> KeyInput(SDL_Keycode key) const;
  // True when `key` gives an input by default but is bound to none now: it then gives nothing,
  // so a key moved elsewhere no longer does its old job.
  bool Unbound(SDL_Keycode key) const;
  // The input `button` is bound to, if any.
  std::optional<GameInput> ButtonInput(SDL_GameControllerButton button) const;

 private:
  struct Entry {
    int code;
    GameInput input;
  };
  std::vector<Entry> keys_, buttons_;
  std::vector<SDL_Keycode> defaultKeys_;
};
