// The settings screen's rows and what each key and button does to them.
#include "platform/sdl/settings_screen.h"

#include <algorithm>

namespace {

const char* OnOff(bool value) { return value ? "on" : "off"; }

// Takes `name` out of every list of `lists`, so one key or button gives one input only.
void RemoveEverywhere(std::array<Names, kGameInputs>& lists, const std::string& name) {
  for (Names& names : lists) std::erase(names, name);
}

// Plain ASCII arithmetic, so a non-empty name must begin with a to z, as in "up" to "Up".
std::string Capitalised(std::string_view name) {
  std::string text(name);
  if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

SettingsScreen::Outcome SettingsScreen::Key(SDL_Keycode key) {
  // Tested first, so that while a key is awaited the arrows, Enter and Space can be chosen for an
  // input instead of moving the cursor.
  if (capturing_) return CaptureKey(key);
  byPad_ = false;
  switch (key) {
    case SDLK_UP:
    case SDLK_KP_8: return Move(-1);
    case SDLK_DOWN:
    case SDLK_KP_2: return Move(1);
    case SDLK_LEFT:
    case SDLK_KP_4: return Side(-1);
    case SDLK_RIGHT:
    case SDLK_KP_6: return Side(1);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return Activate();
    case SDLK_ESCAPE:
    case SDLK_F1: return Outcome::Close;
    default: return Outcome::Nothing;
  }
}

SettingsScreen::Outcome SettingsScreen::Button(SDL_GameControllerButton button) {
  if (capturing_) return CaptureButton(button);
  // Remembers which device was used last, so Hint names that device's controls.
  byPad_ = true;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Move(-1);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Move(1);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Side(-1);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Side(1);
    case SDL_CONTROLLER_BUTTON_A: return Activate();
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return Outcome::Close;
    default: return Outcome::Nothing;
  }
}

SettingsScreen::Outcome SettingsScreen::Move(int rows) {
  // Adding kRowCount keeps the sum from going negative, as % keeps the sign in C++: up from row 0
  // gives kRowCount - 1, the last row.
  row_ = (row_ + rows + kRowCount) % kRowCount;
  // Only input rows have a pad column, so the cursor returns to the first on the others.
  if (!OnInput()) column_ = 0;
  return Outcome::Changed;
}

SettingsScreen::Outcome SettingsScreen::Side(int step) {
  WindowSettings& w = settings_.window;
  switch (row_) {
    // Stops at both ends, while Activate wraps: at 8, right stays at 8 and Enter goes back to 0,
    // automatic.
    case kScale: w.scale = std::clamp(w.scale + step, 0, kMostScale); break;
    case kFullscreen:
    case kAspect:
    // With two values each, left and right both just flip the choice.
    case kIntegerScale: return Activate();
    default:
      if (!OnInput()) return Outcome::Nothing;
      column_ = step < 0 ? 0 : 1;
      break;
  }
  return Outcome::Changed;
}

SettingsScreen::Outcome SettingsScreen::Activate() {
  WindowSettings& w = settings_.window;
  switch (row_) {
    case kFullscreen: w.fullscreen = !w.fullscreen; break;
    case kScale: w.scale = w.scale >= kMostScale ? 0 : w.scale + 1; break;
    case kAspect: w.squarePixels = !w.squarePixels; break;
    case kIntegerScale: w.integerScale = !w.integerScale; break;
    case kDefaultsRow: {
      // The window keeps its size, and the speech (which the screen does not show) stays as
      // it is; only the screen's choices go back.
      const WindowSettings kept = w;
      // `w` refers into `settings_` and is overwritten here too, which is why `kept` has to be a
      // copy.
      settings_ = DefaultSettings();
      settings_.window.width = kept.width;
      settings_.window.height = kept.height;
      settings_.window.speak = kept.speak;
      break;
    }
    case kCloseRow: return Outcome::Close;
    // The input rows: the next key or button goes to CaptureKey or CaptureButton, by the column
    // the cursor is in.
    default: capturing_ = true; break;
  }
  return Outcome::Changed;
}

SettingsScreen::Outcome SettingsScreen::CaptureKey(SDL_Keycode key) {
  // Escape cancels; F1 and F12 stay the window's own.
  if (key == SDLK_ESCAPE || key == SDLK_F1 || key == SDLK_F12) {
    capturing_ = false;
    return Outcome::Changed;
  }
  const std::string name = SDL_GetKeyName(key);
  // A key pressed while a pad button is awaited is ignored and the waiting goes on; Escape, tested
  // above, still cancels.
  if (name.empty() || column_ != 0) return Outcome::Nothing;
  // Removal comes first, or it would take out the new choice as well. The input's whole list
  // becomes this one name, and another input that had only this key is left with none.
  RemoveEverywhere(settings_.keys, name);
  settings_.keys[static_cast<int>(InputAt())] = {name};
  capturing_ = false;
  return Outcome::Changed;
}

SettingsScreen::Outcome SettingsScreen::CaptureButton(SDL_GameControllerButton button) {
  // Back cancels, so it can't be chosen for an input.
  if (button == SDL_CONTROLLER_BUTTON_BACK) {
    capturing_ = false;
    return Outcome::Changed;
  }
  const char* name = SDL_GameControllerGetStringForButton(button);
  if (!name || column_ != 1) return Outcome::Nothing;
  RemoveEverywhere(settings_.pad, name);
  settings_.pad[static_cast<int>(InputAt())] = {name};
  capturing_ = false;
  return Outcome::Changed;
}

// `row_` indexes this list directly, so its order and length must match the row constants that
// Side and Activate switch on, and kRowCount.
std::vector<SettingsScreen::Row> SettingsScreen::Rows() const {
  const WindowSettings& w = settings_.window;
  std::vector<Row> rows = {
      {"Fullscreen", OnOff(w.fullscreen), "", false, 0},
      {"Scale", w.scale == 0 ? "auto" : std::to_string(w.scale) + "x", "", false, 0},
      {"Aspect", w.squarePixels ? "square" : "4:3", "", false, 0},
      {"Integer", OnOff(w.integerScale), "", false, 0},
  };
  for (GameInput input : AllInputs()) {
    const int i = static_cast<int>(input);
    // An input without buttons shows "none", so its pad text is not empty; the overlay tells input
    // rows from the others by that.
    rows.push_back({Capitalised(InputName(input)), NamesText(settings_.keys[i]),
                    NamesText(settings_.pad[i]), false, 0});
  }
  rows.push_back({"Defaults", "", "", false, 0});
  rows.push_back({"Close", "", "", false, 0});
  rows[row_].cursor = true;
  rows[row_].column = column_;
  return rows;
}

std::string SettingsScreen::Hint() const {
  if (capturing_) {
    // Goes by the column, not the device last used, since only that column's device can complete
    // the choice.
    const std::string what =
        column_ == 0 ? ": press a key, Esc cancels" : ": press a button, Back cancels";
    return Capitalised(InputName(InputAt())) + what;
  }
  return byPad_ ? "D-pad moves, A sets, B closes" : "Arrows move, Enter sets, Esc closes";
}
