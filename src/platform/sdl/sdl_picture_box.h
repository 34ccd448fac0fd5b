// Where the picture goes in the window, for both present paths.
#pragma once

#include <SDL.h>

// The picture's place in an output of `width` x `height`: the largest 4:3 rectangle, or with
// `wholeMultiples` the largest whole multiple of 320x240 (at least 320x240), centred.
SDL_Rect PictureBox(int width, int height, bool wholeMultiples);

// The four bars around `box` in an output of `width` x `height`, some of them empty.
struct Borders {
  SDL_Rect bars[4];
};
Borders BordersAround(const SDL_Rect& box, int width, int height);
