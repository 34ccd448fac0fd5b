// The choice of present path, from the player's hints, Mesa's switches and whether the window
// system can give this process a GPU. Creating a GL context to ask would load the software
// rasteriser (tens of megabytes, for the whole play) on every machine without a GPU, which is
// where the window surface is the better path anyway.
#include "platform/sdl/sdl_present_choice.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/sdl_gpu_access.h"

namespace {

bool IsSet(const char* value) { return value && *value; }

bool Named(const char* value, const char* name) { return SDL_strcasecmp(value, name) == 0; }

// Mesa's reading of a yes-or-no switch: anything but these leaves its default (no).
bool MesaYes(const char* value) {
  if (!IsSet(value)) return false;
  for (const char* yes : {"1", "y", "yes", "t", "true"}) {
    if (Named(value, yes)) return true;
  }
  return false;
}

}  // namespace

PresentChoice ChoosePresent(const PresentFacts& facts) {
  if (IsSet(facts.framebufferAcceleration)) {
    const char* asked = facts.framebufferAcceleration;
    return Named(asked, "0") || Named(asked, "false") ? PresentChoice::Surface
                                                      : PresentChoice::Renderer;
  }
  if (IsSet(facts.renderDriver)) {
    // SDL's software renderer draws into the window surface; the surface path does the same
    // with one scaling pass.
    return Named(facts.renderDriver, "software") ? PresentChoice::Surface : PresentChoice::Renderer;
  }
  if (facts.videoDriver == "x11" || facts.videoDriver == "wayland") {
    if (MesaYes(facts.glAlwaysSoftware) || MesaYes(facts.glAlwaysIndirect)) {
      return PresentChoice::Surface;
    }
    return facts.directGpu ? PresentChoice::AskRenderer : PresentChoice::Surface;
  }
  // SDL's dummy and offscreen drivers show nothing, so a GPU would draw for no one; any other
  // window system is asked through its renderer.
  if (facts.videoDriver == "dummy" || facts.videoDriver == "offscreen") {
    return PresentChoice::Surface;
  }
  return PresentChoice::AskRenderer;
}

PresentFacts GatherPresentFacts(SDL_Window* window) {
  PresentFacts facts;
  const char* driver = SDL_GetCurrentVideoDriver();
  facts.videoDriver = driver ? driver : "";
  // SDL's hints as SDL reads them: set by the program, or else from the environment.
  facts.framebufferAcceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  facts.renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  facts.glAlwaysSoftware = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  facts.glAlwaysIndirect = std::getenv("LIBGL_ALWAYS_INDIRECT");
  facts.directGpu = WindowSystemGpu(window, facts.videoDriver);
  return facts;
}
