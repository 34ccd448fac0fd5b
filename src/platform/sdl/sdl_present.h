// How a shown frame's time divided, for the present benchmark: both present paths keep one.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// Nanoseconds of the steady clock.
struct PresentParts {
  int64_t colours = 0;  // the palette turned into screen pixels
  int64_t scale = 0;    // the picture scaled into the window (on the texture path: drawn)
  int64_t upload = 0;   // the texture path's upload of the picture
  int64_t present = 0;  // the window's pixels handed to the window system
};
