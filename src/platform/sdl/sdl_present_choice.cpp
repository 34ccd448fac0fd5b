// The choice of present path, from the player's hints, Mesa's switches and whether the window
// system can give this process a GPU. Creating a GL context to ask would load the software
// rasteriser (tens of megabytes, for the whole play) on every machine without a GPU, which is
// where the window surface is the better path anyway.
#include "platform/sdl/sdl_present_choice.h"

#include <SDL.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Xlib names its screen type Screen, as the game names its picture: see sdl_window_loss.cpp.
namespace xlib {
#include <X11/Xlib.h>
}  // namespace xlib
using xlib::Display;
using xlib::Window;
using xlib::XEvent;
#include <SDL_syswm.h>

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

// A GPU draws for an X client only over a local connection (the server hands it the device by
// passing a file descriptor) and only when the server offers direct rendering.
bool X11DirectGpu(Display* display) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(xlib::XConnectionNumber(display), reinterpret_cast<sockaddr*>(&address),
                  &length) != 0 ||
      address.ss_family != AF_UNIX) {
    return false;
  }
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (xlib::XQueryExtension(display, extension, &opcode, &event, &error)) return true;
  }
  return false;
}

// A Wayland compositor's clients draw on a GPU through a render node they may open.
bool RenderNodeOpen() {
  namespace fs = std::filesystem;
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev/dri", failed)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0) {
      return true;
    }
  }
  return false;
}

bool DirectGpu(SDL_Window* window, std::string_view driver) {
  if (driver == "wayland") return RenderNodeOpen();
  if (driver != "x11") return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  return X11DirectGpu(info.info.x11.display);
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
  facts.directGpu = DirectGpu(window, facts.videoDriver);
  return facts;
}
