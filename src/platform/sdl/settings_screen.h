// The window's settings screen, without its drawing: a list of rows (the window's four choices,
// each input's keys and pad buttons, "defaults" and "close"), a cursor moved by the arrows or
// the pad, and the capture of a new key or button ("press a key", Escape to cancel). It works on
// SDL's raw codes, never through the bindings, so a player cannot lock themselves out of it.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/settings.h"

class SettingsScreen {
 public:
  explicit SettingsScreen(Settings settings, bool byPad = false)
      : settings_(std::move(settings)), byPad_(byPad) {}

  enum class Outcome { Nothing, Changed, Close };
  // A key went down (SDL's key code, not the bindings'): moves, changes, captures or closes.
  Outcome Key(SDL_Keycode key);
  // A pad button went down.
  Outcome Button(SDL_GameControllerButton button);

  const Settings& Current() const { return settings_; }

  // One row of the screen as shown: its label, its value (the keys, then the pad buttons for an
  // input), and whether the cursor is on it and on which column.
  struct Row {
    std::string label;
    std::string value;
    std::string padValue;  // inputs only
    bool cursor = false;
    int column = 0;  // 0: the keys (or the value), 1: the pad buttons
  };
  std::vector<Row> Rows() const;
  // The help line under the rows: how to move (on the device pressed last), or what is being
  // waited for.
  std::string Hint() const;
  bool Capturing() const { return capturing_; }

 private:
  enum RowIndex { kFullscreen, kScale, kAspect, kIntegerScale, kFirstInput };
  static constexpr int kDefaultsRow = kFirstInput + kGameInputs;
  static constexpr int kCloseRow = kDefaultsRow + 1;
  static constexpr int kRowCount = kCloseRow + 1;

  Outcome Move(int rows);
  Outcome Side(int step);
  Outcome Activate();
  Outcome CaptureKey(SDL_Keycode key);
  Outcome CaptureButton(SDL_GameControllerButton button);
  GameInput InputAt() const { return AllInputs()[row_ - kFirstInput]; }
  bool OnInput() const { return row_ >= kFirstInput && row_ < kDefaultsRow; }

  Settings settings_;
  int row_ = 0;
  int column_ = 0;
  bool capturing_ = false;
  bool byPad_ = false;  // the last press was the pad's: the help names its buttons
};
