// Where the picture goes in the window, for both present paths.
#pragma once

#include <SDL.h>

#include "platform/kit/picture_shape.h"

// How the picture fills the output: the shape of its box (4:3 as 320x240, or with square pixels
// the picture's own size) and whether only whole multiples of that size are used.
struct PictureFit {
  int shapeWidth = kShapeWidth, shapeHeight = kShapeHeight;
  bool wholeMultiples = false;
};

// The picture's place in an output of `width` x `height`: the largest rectangle of the fit's
// shape, or with its `wholeMultiples` the largest whole multiple of the shape's size (at least
// that size), centred.
SDL_Rect PictureBox(int width, int height, const PictureFit& fit);

// The four bars around `box` in an output of `width` x `height`, some of them empty.
struct Borders {
  SDL_Rect bars[4];
};
Borders BordersAround(const SDL_Rect& box, int width, int height);
