// Frames through the window surface: the window system's own framebuffer, written by the
// processor, for where a renderer would only be a software rasteriser.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display_types.h"
#include "platform/kit/shown_picture.h"
#include "platform/sdl/sdl_picture_box.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sharp_scaler.h"

class SurfacePath {
 public:
  // True when `window` has a surface of 32-bit pixels with whole-byte colours to scale into.
  static bool Usable(SDL_Window* window);
  // Shows `picture` in `palette`; with `change` not everything, only its rows are written and
  // sent. False when the surface could not be had.
  bool Show(SDL_Window* window, const ActivePicture& picture, const DisplayPalette& palette,
            const ShownPicture::Change& change, const PictureFit& fit);
  const PresentParts& LastParts() const { return parts_; }
  // The floor of a shown frame, for the present benchmark: one copy of an already-scaled
  // picture of the picture area's size into the surface and one present. Nanoseconds; -1 when
  // the surface could not be had.
  int64_t ShowCopiedFrame(SDL_Window* window, const PictureFit& fit);

 private:
  SharpScaler scaler_;
  ScreenColours colours_{};
  PresentParts parts_;
  std::vector<uint32_t> copiedFrame_;  // ShowCopiedFrame's picture
};
