// The desktop's usable area, asked of SDL before any window exists.
#include "platform/sdl/sdl_desktop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/picture_shape.h"

int LargestWindowScale() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  SDL_Rect usable;
  const int largest = SDL_GetDisplayUsableBounds(0, &usable) == 0
                          ? std::max(1, WholeMultiplesIn(usable.w, usable.h))
                          : 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return largest;
}
