// How the window host's frames reach the screen: through the window surface (written by the
// processor) or through a renderer's textures (for a graphics processor). The choice is made
// from what can be known without loading a graphics driver, so a machine without a GPU never
// carries a software rasteriser in the game's process, and SDL's own choice of the window's
// framebuffer is left to the hint the host sets before the first surface is asked for.
#pragma once

#include <string_view>

struct SDL_Window;

// What the choice is made from. The strings are the environment's values (null when unset).
struct PresentFacts {
  std::string_view videoDriver;                   // SDL's video driver: "x11", "wayland", ...
  const char* framebufferAcceleration = nullptr;  // SDL_FRAMEBUFFER_ACCELERATION
  const char* renderDriver = nullptr;             // SDL_RENDER_DRIVER
  const char* glAlwaysSoftware = nullptr;         // Mesa's LIBGL_ALWAYS_SOFTWARE
  const char* glAlwaysIndirect = nullptr;         // Mesa's LIBGL_ALWAYS_INDIRECT
  // The window system could hand this process a GPU to draw with: on X11 a local connection to a
  // server offering direct rendering (DRI3, DRI2 or NVIDIA's GLX); on Wayland a render node.
  bool directGpu = false;
};

// Surface: the window surface, SDL's framebuffer its own (not a texture). Renderer: an SDL
// renderer. AskRenderer: a GPU may be there; a hidden window's renderer says whether it is one.
enum class PresentChoice { Surface, Renderer, AskRenderer };

// The player's SDL_FRAMEBUFFER_ACCELERATION decides first ("0" or "false" the surface, any
// other value a renderer), then SDL_RENDER_DRIVER ("software" the surface, any other a
// renderer), then whether a GPU can draw at all.
PresentChoice ChoosePresent(const PresentFacts& facts);

// The facts for `window` (already created, its surface not yet asked for) and this process's
// environment. Asks the X server about its extensions on X11; loads no graphics driver.
PresentFacts GatherPresentFacts(SDL_Window* window);
