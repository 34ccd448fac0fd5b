// The window host's keyboard: key presses from SDL as the game's key strings, the window's own
// keys told apart, and held directions repeated at the host's own pace.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/keyboard.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/settings.h"

SdlInput::WindowKey SdlInput::HandleKeyDown(const SDL_KeyboardEvent& key, int64_t now) {
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (alt && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)) {
    return key.repeat ? WindowKey::None : WindowKey::ToggleFullscreen;
  }
  // F12 is the window's screenshot key; the game never sees it.
  if (key.keysym.scancode == SDL_SCANCODE_F12) {
    return key.repeat ? WindowKey::None : WindowKey::Screenshot;
  }
  // F1 opens the settings screen; the game never sees it either.
  if (key.keysym.scancode == SDL_SCANCODE_F1) {
    return key.repeat ? WindowKey::None : WindowKey::Settings;
  }
  std::string text = GameKeyOf(key);
  if (text.empty()) return WindowKey::None;
  // A held direction repeats at the host's own pace, not the desktop's.
  if (RepeatsWhenHeld(text) && key.repeat) return WindowKey::None;
  PressKey(key.keysym.scancode, text, now);
  return WindowKey::None;
}

void SdlInput::SetBindings(const Settings& settings) {
  bindings_ = InputBindings(settings);
  repeat_.Clear();
}

std::string SdlInput::GameKeyOf(const SDL_KeyboardEvent& key) const {
  // With Ctrl or Alt a key keeps its own meaning (Ctrl+M is a carriage return, Alt+M a scan
  // code), whatever it is bound to.
  if ((key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) == 0) {
    if (const std::optional<GameInput> input = bindings_.KeyInput(key.keysym.sym)) {
      return InputKey(*input);
    }
    if (bindings_.Unbound(key.keysym.sym)) return {};
  }
  return KeyString(key.keysym);
}

void SdlInput::HandleKeyUp(const SDL_KeyboardEvent& key) { repeat_.Release(key.keysym.scancode); }

void SdlInput::PressKey(int source, const std::string& key, int64_t now) {
  QueueKey(key);
  keyQueued_ = true;
  if (RepeatsWhenHeld(key)) repeat_.Press(source, key, now);
}

void SdlInput::QueueDueRepeat(int64_t now) {
  if (std::optional<std::string> key = repeat_.Due(now)) {
    QueueKey(std::move(*key));
    keyQueued_ = true;
  }
}
