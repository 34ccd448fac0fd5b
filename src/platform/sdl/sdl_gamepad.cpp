// The window host's gamepads, through SDL's game-controller API so that every pad has the same
// layout: plugged in and out while the game runs, d-pad and left stick as the arrow keys, the
// buttons as the player's bindings say (by default the table in sdl_keys.cpp), and the Back
// button kept for the settings screen. Held directions, from the pad
// or the keyboard, repeat by the host's own KeyRepeat.
#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_keys.h"

namespace {

// The stick counts as pushed past 50% of its travel and as let go below 25%, so a stick resting
// near a threshold does not chatter.
constexpr int kStickPressed = 16384;
constexpr int kStickReleased = 8192;

// The repeat source of one control of a pad: its button, or one way of a stick axis. Apart
// from every keyboard scan code (which are below 512) and from every other pad's controls.
int PadSource(SDL_JoystickID pad, int control) { return 0x10000 + pad * 64 + control; }
int StickSource(SDL_JoystickID pad, SDL_GameControllerAxis axis, bool negative) {
  return PadSource(pad, 32 + 2 * (axis == SDL_CONTROLLER_AXIS_LEFTY) + negative);
}

}  // namespace

void SdlInput::OpenGamepads() {
  // No pad support is no reason to refuse the window; the keyboard still plays.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  padsReady_ = true;
  LoadMappings();
  // Pads present at the start arrive as SDL_CONTROLLERDEVICEADDED events too.
}

void SdlInput::LoadMappings() const {
  for (const std::string& file : mappingFiles_) {
    if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0) {
      std::cerr << "glimmerbrand: the pad mappings " << file
                << " were not loaded: " << SDL_GetError() << std::endl;
    }
  }
}

void SdlInput::CloseGamepads() {
  for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsReady_ = false;
}

SdlInput::WindowKey SdlInput::HandlePadEvent(const SDL_Event& event, int64_t now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto found = pads_.find(event.cdevice.which); found != pads_.end()) {
        SDL_GameControllerClose(found->second);
        pads_.erase(found);
        stickPushed_.erase(event.cdevice.which * 2);
        stickPushed_.erase(event.cdevice.which * 2 + 1);
        repeat_.Clear();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN: {
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      if (button == SDL_CONTROLLER_BUTTON_BACK) return WindowKey::PadSettings;
      if (const std::optional<GameInput> input = bindings_.ButtonInput(button)) {
        PressKey(PadSource(event.cbutton.which, button), InputKey(*input), now);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONUP:
      repeat_.Release(PadSource(event.cbutton.which, event.cbutton.button));
      break;
    case SDL_CONTROLLERAXISMOTION: HandleStick(event.caxis, now); break;
    default: break;
  }
  return WindowKey::None;
}

void SdlInput::HandleStick(const SDL_ControllerAxisEvent& motion, int64_t time) {
  const auto axis = static_cast<SDL_GameControllerAxis>(motion.axis);
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  int& pushed = stickPushed_[motion.which * 2 + (axis == SDL_CONTROLLER_AXIS_LEFTY)];
  int now = pushed;
  if (std::abs(motion.value) < kStickReleased) now = 0;
  if (std::abs(motion.value) >= kStickPressed) now = motion.value < 0 ? -1 : 1;
  if (now == pushed) return;
  if (pushed != 0) {
    repeat_.Release(StickSource(motion.which, axis, pushed < 0));
  }
  pushed = now;
  if (now != 0) {
    const std::string key = StickKey(axis, now < 0);
    PressKey(StickSource(motion.which, axis, now < 0), key, time);
  }
}
