// Frames through the window surface: the window system's own framebuffer, written by the
// processor. Where the renderer would only be a software rasteriser this is the cheapest way to
// the screen: the palette is turned into screen pixels once a frame, the picture is scaled into
// the surface in one pass, and only the rows that changed are written and sent.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/sdl/sdl_host.h"

namespace {

int64_t WallNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ScreenColoursOf(const DisplayPalette& palette, const SDL_PixelFormat* format,
                     ScreenColours& colours) {
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = palette[i];
    colours[i] = SDL_MapRGB(format, Widen6To8(c.r), Widen6To8(c.g), Widen6To8(c.b));
  }
}

}  // namespace

void SdlHost::FillBorders(SDL_Surface* surface, const SDL_Rect& box) {
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const SDL_Rect borders[] = {
      {0, 0, surface->w, box.y},                                           // above
      {0, box.y + box.h, surface->w, surface->h - box.y - box.h},          // below
      {0, box.y, box.x, box.h},                                            // left
      {box.x + box.w, box.y, surface->w - box.x - box.w, box.h},           // right
  };
  for (const SDL_Rect& border : borders) {
    if (border.w > 0 && border.h > 0) SDL_FillRect(surface, &border, black);
  }
}

bool SdlHost::ShowOnSurface(const Picture& picture, bool everything, int firstRow,
                            int lastRow) {
  const int64_t start = WallNanos();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  parts_ = {};
  if (!picture.pixels) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    parts_.scale = WallNanos() - start;
    SDL_UpdateWindowSurface(window_);
    parts_.present = WallNanos() - start - parts_.scale;
    return true;
  }
  const SDL_Rect box = PictureBox(surface->w, surface->h);
  ScreenColoursOf(shownPalette_, surface->format, colours_);
  const int64_t converted = WallNanos();
  parts_.colours = converted - start;

  scaler_.Resize(picture.width, picture.height, box.w, box.h);
  int first = 0, last = box.h - 1;
  if (!everything) scaler_.RowsShowing(firstRow, lastRow, first, last);
  if (first > last) return true;  // nothing on the screen changed
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (everything) FillBorders(surface, box);
  auto* origin = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(box.y) * surface->pitch +
                 static_cast<ptrdiff_t>(box.x) * 4;
  scaler_.Scale(picture.pixels, picture.mask, colours_, origin, surface->pitch, first, last);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const int64_t scaled = WallNanos();
  parts_.scale = scaled - converted;

  if (everything) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const SDL_Rect band{box.x, box.y + first, box.w, last - first + 1};
    SDL_UpdateWindowSurfaceRects(window_, &band, 1);
  }
  parts_.present = WallNanos() - scaled;
  return true;
}

int64_t SdlHost::ShowCopiedFrame() {
  if (!useSurface_) return -1;
  const int64_t start = WallNanos();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4) return -1;
  const SDL_Rect box = PictureBox(surface->w, surface->h);
  const size_t rowBytes = static_cast<size_t>(box.w) * 4;
  copiedFrame_.resize(static_cast<size_t>(box.w) * box.h, 0xFF406080u);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return -1;
  auto* origin = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(box.y) * surface->pitch +
                 static_cast<ptrdiff_t>(box.x) * 4;
  if (box.x == 0 && static_cast<size_t>(surface->pitch) == rowBytes) {
    std::memcpy(origin, copiedFrame_.data(), rowBytes * box.h);  // the whole window at once
  } else {
    for (int y = 0; y < box.h; ++y) {
      std::memcpy(origin + static_cast<ptrdiff_t>(y) * surface->pitch,
                  copiedFrame_.data() + static_cast<size_t>(y) * box.w, rowBytes);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
  mustRedraw_ = true;  // the picture shown is not the game's
  return WallNanos() - start;
}
