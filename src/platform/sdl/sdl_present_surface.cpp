// Frames through the window surface: the window system's own framebuffer, written by the
// processor. Where the renderer would only be a software rasteriser this is the cheapest way to
// the screen: the palette is turned into screen pixels once a frame, the picture is scaled into
// the surface in one pass, and only the rows that changed are written and sent.
#include "platform/sdl/sdl_present_surface.h"

#include <SDL.h>

#include <cstring>

#include "platform/display_types.h"
#include "platform/kit/steady_clock.h"
#include "platform/sdl/sdl_picture_box.h"

namespace {

void ScreenColoursOf(const DisplayPalette& palette, const SDL_PixelFormat* format,
                     ScreenColours& colours) {
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = palette[i];
    colours[i] = SDL_MapRGB(format, Widen6To8(c.r), Widen6To8(c.g), Widen6To8(c.b));
  }
}

void FillBorders(SDL_Surface* surface, const SDL_Rect& box) {
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  for (const SDL_Rect& border : BordersAround(box, surface->w, surface->h).bars) {
    if (border.w > 0 && border.h > 0) SDL_FillRect(surface, &border, black);
  }
}

// The first byte of the picture's box in the surface.
uint8_t* BoxOrigin(SDL_Surface* surface, const SDL_Rect& box) {
  return static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(box.y) * surface->pitch +
         static_cast<ptrdiff_t>(box.x) * 4;
}

}  // namespace

bool SurfacePath::Usable(SDL_Window* window) {
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface && surface->format->BytesPerPixel == 4;
}

bool SurfacePath::Show(SDL_Window* window, const ActivePicture& picture,
                       const DisplayPalette& palette, const ShownPicture::Change& change,
                       const PictureFit& fit) {
  const int64_t start = SteadyNanos();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  parts_ = {};
  if (!picture.pixels) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    parts_.scale = SteadyNanos() - start;
    SDL_UpdateWindowSurface(window);
    parts_.present = SteadyNanos() - start - parts_.scale;
    return true;
  }
  const SDL_Rect box = PictureBox(surface->w, surface->h, fit);
  ScreenColoursOf(palette, surface->format, colours_);
  const int64_t converted = SteadyNanos();
  parts_.colours = converted - start;

  scaler_.Resize(picture.width, picture.height, box.w, box.h);
  int first = 0, last = box.h - 1;
  if (!change.everything) scaler_.RowsShowing(change.firstRow, change.lastRow, first, last);
  if (first > last) return true;  // nothing on the screen changed
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (change.everything) FillBorders(surface, box);
  scaler_.Scale(picture.pixels, picture.mask, colours_, BoxOrigin(surface, box), surface->pitch,
                first, last);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const int64_t scaled = SteadyNanos();
  parts_.scale = scaled - converted;

  if (change.everything) {
    SDL_UpdateWindowSurface(window);
  } else {
    const SDL_Rect band{box.x, box.y + first, box.w, last - first + 1};
    SDL_UpdateWindowSurfaceRects(window, &band, 1);
  }
  parts_.present = SteadyNanos() - scaled;
  return true;
}

int64_t SurfacePath::ShowCopiedFrame(SDL_Window* window, const PictureFit& fit) {
  const int64_t start = SteadyNanos();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4) return -1;
  const SDL_Rect box = PictureBox(surface->w, surface->h, fit);
  const size_t rowBytes = static_cast<size_t>(box.w) * 4;
  copiedFrame_.resize(static_cast<size_t>(box.w) * box.h, 0xFF406080u);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return -1;
  uint8_t* origin = BoxOrigin(surface, box);
  if (box.x == 0 && static_cast<size_t>(surface->pitch) == rowBytes) {
    std::memcpy(origin, copiedFrame_.data(), rowBytes * box.h);  // the whole window at once
  } else {
    for (int y = 0; y < box.h; ++y) {
      std::memcpy(origin + static_cast<ptrdiff_t>(y) * surface->pitch,
                  copiedFrame_.data() + static_cast<size_t>(y) * box.w, rowBytes);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
  return SteadyNanos() - start;
}
