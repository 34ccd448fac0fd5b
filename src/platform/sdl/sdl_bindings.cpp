// Resolving the settings' key and button names to SDL codes, and looking presses up.
#include "platform/sdl/sdl_bindings.h"

#include <algorithm>
#include <string>

// Turns the setting names into SDL codes once, in AllInputs order; the lookups then scan those
// lists from the front, so a code listed under two inputs gives the earlier one.
InputBindings::InputBindings(const Settings& settings) {
  for (GameInput input : AllInputs()) {
    const int i = static_cast<int>(input);
    for (const std::string& name : settings.keys[i]) {
      const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
      // A name SDL doesn't know is dropped; stored, it would match every key reported as
      // SDLK_UNKNOWN.
      if (key != SDLK_UNKNOWN) keys_.push_back({key, input});
    }
    for (const std::string& name : settings.pad[i]) {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
      if (button != SDL_CONTROLLER_BUTTON_INVALID) buttons_.push_back({button, input});
    }
    for (const std::string& name : DefaultSettings().keys[i]) {
      defaultKeys_.push_back(SDL_GetKeyFromName(name.c_str()));
    }
  }
}

std::optional<GameInput> InputBindings::KeyInput(SDL_Keycode key) const {
  for (const Entry& entry : keys_) {
    if (entry.code == key) return entry.input;
  }
  return std::nullopt;
}

// A default key now bound to another input is still found by KeyInput, so this gives false.
bool InputBindings::Unbound(SDL_Keycode key) const {
  return !KeyInput(key) &&
         std::find(defaultKeys_.begin(), defaultKeys_.end(), key) != defaultKeys_.end();
}

// On nullopt HandlePadEvent presses no key; it handles Back before asking here.
std::optional<GameInput> InputBindings::ButtonInput(SDL_GameControllerButton button) const {
  for (const Entry& entry : buttons_) {
    if (entry.code == button) return entry.input;
  }
  return std::nullopt;
}
