// The desktop's usable area, asked of SDL before any window exists.
#include "platform/sdl/sdl_desktop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/kit/picture_shape.h"

void NameWindowForDesktop() {
  // SDL reads these as its video starts; the player's own settings win (overwrite 0).
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "glimmerbrand", 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "io.github.glimmerbrand.Glimmerbrand", 0);
}

int LargestWindowScale(bool squarePixels) {
  NameWindowForDesktop();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  const int unitHeight = squarePixels ? kSquareShapeHeight : kShapeHeight;
  SDL_Rect usable;
  const int largest =
      SDL_GetDisplayUsableBounds(0, &usable) == 0
          ? std::max(1, WholeMultiplesIn(usable.w, usable.h, kShapeWidth, unitHeight))
          : 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return largest;
}
