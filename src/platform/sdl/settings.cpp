// The window host's settings: the inputs' names and keys, the defaults, SDL's names made
// canonical, and the settings written out as TOML.
#include "platform/sdl/settings.h"

#include <SDL.h>

#include <cstdio>

#include "platform/keys.h"

namespace {

struct InputInfo {
  std::string_view name;
  // A reference, not a copy: what it binds to must live as long as the static table below, since
  // InputKey hands the same reference on to its callers.
  const std::string& key;
};

// The rows stand in the order of GameInput's numeric values, because InputName and InputKey index
// the table by the cast value without a search. A row out of place would give an input another's
// name and key.
const std::array<InputInfo, kGameInputs>& Inputs() {
  static const std::array<InputInfo, kGameInputs> kInputs = {{
      {"up", kUpKey},
      {"down", kDownKey},
      {"left", kLeftKey},
      {"right", kRightKey},
      {"select", kSpaceKey},
      {"back", kEscapeKey},
      {"shop", kMagicShopKey},
      {"confirm", kEnterKey},
  }};
  return kInputs;
}

// Keys are spelled as SDL names them. Confirm has no pad button, so its empty list comes out as []
// in SettingsText.
Settings MakeDefaults() {
  Settings s;
  auto set = [&s](GameInput input, Names keys, Names pad) {
    s.keys[static_cast<int>(input)] = std::move(keys);
    s.pad[static_cast<int>(input)] = std::move(pad);
  };
  // The keypad without Num Lock is a second set of cursor keys, as the PC's was.
  set(GameInput::kUp, {"Up", "Keypad 8"}, {"dpup"});
  set(GameInput::kDown, {"Down", "Keypad 2"}, {"dpdown"});
  set(GameInput::kLeft, {"Left", "Keypad 4"}, {"dpleft"});
  set(GameInput::kRight, {"Right", "Keypad 6"}, {"dpright"});
  set(GameInput::kSelect, {"Space"}, {"a"});
  set(GameInput::kBack, {"Escape"}, {"b", "start"});
  set(GameInput::kShop, {"M"}, {"y"});
  set(GameInput::kConfirm, {"Return", "Keypad Enter"}, {});
  return s;
}

// A TOML basic string: in double quotes, with quotes, backslashes and control characters
// escaped.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Compared as unsigned, so that UTF-8 bytes pass through unchanged: 0xC3 is 195 here, but
    // would be -61 in a signed char and be escaped as a control character.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string NameList(const Names& names) {
  std::string list = "[";
  for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + Quoted(names[i]);
  return list + "]";
}

const char* YesNo(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string_view InputName(GameInput input) { return Inputs()[static_cast<int>(input)].name; }

const std::string& InputKey(GameInput input) { return Inputs()[static_cast<int>(input)].key; }

// This order is the order of the lines under [keys] and [pad]. An input left out here would be
// missing from the written settings, and the array would still compile, its last place filled with
// the value 0.
const std::array<GameInput, kGameInputs>& AllInputs() {
  static const std::array<GameInput, kGameInputs> kAll = {
      GameInput::kUp,     GameInput::kDown, GameInput::kLeft, GameInput::kRight,
      GameInput::kSelect, GameInput::kBack, GameInput::kShop, GameInput::kConfirm};
  return kAll;
}

const Settings& DefaultSettings() {
  static const Settings kDefaults = MakeDefaults();
  return kDefaults;
}

// Goes from name to key code and back, so "escape" comes out as "Escape"; an empty result means
// SDL knows no such key.
std::string CanonicalKeyName(std::string_view name) {
  if (name.empty()) return {};
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  return key == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(key));
}

std::string CanonicalButtonName(std::string_view name) {
  const SDL_GameControllerButton button =
      SDL_GameControllerGetButtonFromString(std::string(name).c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return {};
  const char* canonical = SDL_GameControllerGetStringForButton(button);
  // Compared after the round trip through SDL, so a different letter case in `name` makes no
  // difference.
  if (!canonical || canonical == kSettingsButton) return {};
  return canonical;
}

std::string SettingsText(const Settings& s) {
  const WindowSettings& w = s.window;
  std::string text = "[window]\n";
  text += "fullscreen = " + std::string(YesNo(w.fullscreen)) + "\n";
  text += "scale = " + std::to_string(w.scale) + "\n";
  text += std::string("aspect = ") + (w.squarePixels ? "\"square\"" : "\"4:3\"") + "\n";
  text += "integer_scale = " + std::string(YesNo(w.integerScale)) + "\n";
  text += "width = " + std::to_string(w.width) + "\n";
  text += "height = " + std::to_string(w.height) + "\n";
  text += "speak = " + std::string(YesNo(w.speak)) + "\n";
  text += "\n[keys]\n";
  for (GameInput input : AllInputs()) {
    text +=
        std::string(InputName(input)) + " = " + NameList(s.keys[static_cast<int>(input)]) + "\n";
  }
  text += "\n[pad]\n";
  for (GameInput input : AllInputs()) {
    text += std::string(InputName(input)) + " = " + NameList(s.pad[static_cast<int>(input)]) + "\n";
  }
  // Must stay ahead of any new table header: in TOML a key belongs to the last header above it,
  // here [pad].
  text += "mappings = " + Quoted(s.mappings) + "\n";
  return text;
}

// Unlike NameList, this neither quotes nor escapes: "Up" and "Keypad 8" give Up, Keypad 8.
std::string NamesText(const Names& names) {
  if (names.empty()) return "none";
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}
