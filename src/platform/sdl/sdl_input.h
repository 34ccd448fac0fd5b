// The window host's keys: key presses from the keyboard and the gamepads turned into the game's
// key strings through the player's bindings, and the host's own repeat of held directions. The
// window's own keys (Alt+Enter, F12, F1 and a pad's Back) are told apart here and handed back to
// the host.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/kit/key_repeat.h"
#include "platform/sdl/sdl_bindings.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_ControllerAxisEvent;
struct _SDL_GameController;

class SdlInput {
 public:
  // The keys the window keeps for itself; the game never sees them. The settings screen opens by
  // F1 (Settings) or a pad's Back (PadSettings), whose buttons its help then names.
  enum class WindowKey { None, ToggleFullscreen, Screenshot, Settings, PadSettings };

  // The keys and buttons each input is bound to from now on.
  void SetBindings(const Settings& settings);
  // Game-controller mapping files (gamecontrollerdb.txt) to load when the pads start; one that
  // cannot be read is named on standard error and skipped.
  void SetMappingFiles(std::vector<std::string> files) { mappingFiles_ = std::move(files); }

  // A key went down at `now`: queued for the game (with its repeat started for a direction),
  // or named back when it is one of the window's own.
  WindowKey HandleKeyDown(const SDL_KeyboardEvent& key, int64_t now);
  void HandleKeyUp(const SDL_KeyboardEvent& key);
  // The window lost the keyboard: keys let go in another window never come up here.
  void FocusLost() { repeat_.Clear(); }
  // A pad was plugged in or out, or a button or stick moved; a pad's Back is the window's.
  WindowKey HandlePadEvent(const SDL_Event& event, int64_t now);
  // Queues the held direction's repeat when it is due by `now`.
  void QueueDueRepeat(int64_t now);
  // When the held direction's next repeat is due; KeyRepeat::kNever when nothing is held.
  int64_t NextRepeat() const { return repeat_.NextDue(); }

  // Whether a key was queued since ClearQueued, from here or (NoteQueued) from elsewhere.
  void ClearQueued() { keyQueued_ = false; }
  void NoteQueued() { keyQueued_ = true; }
  bool Queued() const { return keyQueued_; }

  void OpenGamepads();
  void CloseGamepads();
  bool PadsOpen() const { return !pads_.empty(); }

 private:
  void HandleStick(const SDL_ControllerAxisEvent& motion, int64_t now);
  // Queues `key` from `source` (a keyboard scan code or a pad's direction) and, for a
  // direction, starts the host's repeat.
  void PressKey(int source, const std::string& key, int64_t now);

  // The key string a key press gives the game through the bindings, empty for none.
  std::string GameKeyOf(const SDL_KeyboardEvent& key) const;
  void LoadMappings() const;

  InputBindings bindings_;
  std::vector<std::string> mappingFiles_;
  KeyRepeat repeat_;
  bool keyQueued_ = false;
  bool padsReady_ = false;
  std::map<int32_t, _SDL_GameController*> pads_;  // open pads by instance id
  std::map<int32_t, int> stickPushed_;            // pad * 2 + (0 across, 1 up and down): -1, 0 or 1
};
