// The window program with a virtual gamepad plugged in, for the real-window tests: the game,
// its host and its options are glimmerbrand's own; a second thread plugs a virtual game
// controller in once the host has started SDL's pads, and moves it by the lines it reads from
// the file named by GLIMMER_PAD_COMMANDS (a FIFO the test writes to):
//   press BUTTON | release BUTTON | axis AXIS VALUE      (SDL's game-controller names)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/window/window_program.h"
#include "support/virtual_pad.h"

namespace {

void DrivePad(const std::string& commands) {
  while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int device = -1;
  SDL_Joystick* pad = PlugInVirtualPad("virtual test pad", device);
  if (!pad) {
    std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
    return;
  }
  std::fprintf(stderr, "virtual pad plugged in\n");
  std::ifstream in(commands);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string verb, name;
    int value = 0;
    words >> verb >> name >> value;
    if (verb == "press" || verb == "release") {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
      SDL_JoystickSetVirtualButton(pad, button, verb == "press" ? 1 : 0);
    } else if (verb == "axis") {
      const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
      SDL_JoystickSetVirtualAxis(pad, axis, static_cast<Sint16>(value));
    }
    std::fprintf(stderr, "virtual pad: %s\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* commands = std::getenv("GLIMMER_PAD_COMMANDS")) {
    std::thread(DrivePad, std::string(commands)).detach();
  }
  return RunWindowProgram(argc, argv);
}
