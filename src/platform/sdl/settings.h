// The window host's remembered choices: how the window shows the picture, and which keys and pad
// buttons give each of the game's inputs. Held as the player writes them (SDL's key and button
// names), so that what is printed and saved reads as the file does. None of it reaches the game.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The inputs the game reads, each one key string (see keys.h).
enum class GameInput { kUp, kDown, kLeft, kRight, kSelect, kBack, kShop, kConfirm };
inline constexpr int kGameInputs = 8;

// The input's name in the settings file ("up", "select").
std::string_view InputName(GameInput input);
// The key string the game reads for the input.
const std::string& InputKey(GameInput input);
// Every input, in the file's order.
const std::array<GameInput, kGameInputs>& AllInputs();

struct WindowSettings {
  bool fullscreen = false;
  int scale = 0;              // 0: the largest whole multiple that fits, at most 3
  bool squarePixels = false;  // aspect "square"; "4:3" otherwise
  bool integerScale = false;
  int width = 0, height = 0;  // the last window size; 0 when none was kept
  bool speak = false;         // read every text aloud (--speak)
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// The bounds of the numbers the file may hold.
inline constexpr int kMostScale = 8;
inline constexpr int kLeastWidth = 320, kLeastHeight = 200, kMostSide = 16384;

using Names = std::vector<std::string>;

struct Settings {
  WindowSettings window;
  std::array<Names, kGameInputs> keys;  // SDL key names (SDL_GetKeyName), by GameInput
  std::array<Names, kGameInputs> pad;   // SDL game-controller button names, by GameInput
  std::string mappings;                 // a gamecontrollerdb.txt file; empty for none named
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The choices of a player who never changed one.
const Settings& DefaultSettings();

// The pad button that opens the settings screen, which no input may take.
inline constexpr std::string_view kSettingsButton = "back";

// The canonical SDL name of the key called `name` ("d" -> "D"), empty for no such key.
std::string CanonicalKeyName(std::string_view name);
// The canonical SDL name of a game-controller button, empty for none (or the settings button).
std::string CanonicalButtonName(std::string_view name);

// The settings as a TOML document, fields in the file's order: what is saved and what
// `glimmerbrand --settings` prints.
std::string SettingsText(const Settings& settings);
// How a list of names reads to the player: "Up, Keypad 8", or "none".
std::string NamesText(const Names& names);
