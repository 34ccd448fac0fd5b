// Plugging a virtual game controller into SDL for the pad tests: every button and axis of SDL's
// game-controller layout, so the host sees it as a game controller.
#pragma once

#include <SDL.h>

// Plugs in a pad named `name` and opens it; nullptr (SDL_GetError says why) when SDL refuses.
// `device` receives its device index for SDL_JoystickDetachVirtual.
inline SDL_Joystick* PlugInVirtualPad(const char* name, int& device) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name;
  device = SDL_JoystickAttachVirtualEx(&desc);
  return device >= 0 ? SDL_JoystickOpen(device) : nullptr;
}
