// Where the picture goes in the window: letter-boxed to its shape, or at a whole multiple of its
// size, and the bars around it.
#include "platform/sdl/sdl_picture_box.h"

#include <algorithm>
#include <cstdint>

namespace {

// The largest rectangle of the fit's shape centred in the output.
SDL_Rect LetterBox(int width, int height, const PictureFit& fit) {
  SDL_Rect box{0, 0, width, height};
  if (static_cast<int64_t>(width) * fit.shapeHeight >
      static_cast<int64_t>(height) * fit.shapeWidth) {
    box.w = static_cast<int>(static_cast<int64_t>(height) * fit.shapeWidth / fit.shapeHeight);
  } else {
    box.h = static_cast<int>(static_cast<int64_t>(width) * fit.shapeHeight / fit.shapeWidth);
  }
  box.x = (width - box.w) / 2;
  box.y = (height - box.h) / 2;
  return box;
}

// The largest whole multiple of the fit's size centred in the output (at least that size).
SDL_Rect WholeMultipleBox(int width, int height, const PictureFit& fit) {
  const int factor = std::max(1, WholeMultiplesIn(width, height, fit.shapeWidth, fit.shapeHeight));
  const int w = fit.shapeWidth * factor, h = fit.shapeHeight * factor;
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace

SDL_Rect PictureBox(int width, int height, const PictureFit& fit) {
  return fit.wholeMultiples ? WholeMultipleBox(width, height, fit) : LetterBox(width, height, fit);
}

Borders BordersAround(const SDL_Rect& box, int width, int height) {
  return {{
      {0, 0, width, box.y},                                  // above
      {0, box.y + box.h, width, height - box.y - box.h},     // below
      {0, box.y, box.x, box.h},                              // left
      {box.x + box.w, box.y, width - box.x - box.w, box.h},  // right
  }};
}
