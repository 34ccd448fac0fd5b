// Another X client may destroy the window outright instead of asking it to close. Xlib's default
// handler would then end the program with status 1 at the next request that names the window;
// instead that counts as closing the window, and the requests still in flight are ignored.
// The game's own ending has such a request too: SDL sends its wake-ups to the window on a second
// connection, and the server may take the window's destruction first; the refusal arrives as SDL
// shuts down, after it has put back the handler it found when it started. Hence the handler goes
// in before SDL starts, and SDL puts it back.
#include "platform/sdl/sdl_window_loss.h"

#include <SDL.h>

// Xlib names its screen type Screen, as the game names its picture; Xlib's declarations live in
// a namespace of their own here, and SDL's window-system header sees the few it needs.
namespace xlib {
#include <X11/Xlib.h>
}  // namespace xlib
using xlib::Display;
using xlib::Window;
using xlib::XErrorEvent;
using xlib::XErrorHandler;
using xlib::XEvent;
#include <SDL_syswm.h>

namespace {

bool windowGone = false;
Window watchedWindow = 0;
XErrorHandler previousXHandler = nullptr;

extern "C" int OnXError(Display* display, XErrorEvent* error) {
  const bool aboutWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (aboutWindow && error->resourceid == watchedWindow) windowGone = true;
  if (windowGone) return 0;
  return previousXHandler ? previousXHandler(display, error) : 0;
}

}  // namespace

void InstallWindowLossHandler() {
  const XErrorHandler previous = xlib::XSetErrorHandler(OnXError);
  if (previous != OnXError) previousXHandler = previous;
}

void WatchForWindowLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watchedWindow = info.info.x11.window;
}

bool WindowGone() { return windowGone; }
