// Whether X11 or Wayland can hand this process a GPU, asked without loading a graphics driver:
// X11 through its connection and extensions, Wayland through the render nodes.
#include "platform/sdl/sdl_gpu_access.h"

#include <SDL.h>
#include <sys/socket.h>
#include <unistd.h>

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

}  // namespace

bool WindowSystemGpu(SDL_Window* window, std::string_view driver) {
  if (driver == "wayland") return RenderNodeOpen();
  if (driver != "x11") return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  return X11DirectGpu(info.info.x11.display);
}
