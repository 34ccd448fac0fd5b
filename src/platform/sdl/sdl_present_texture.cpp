// Frames through an SDL renderer, for a real graphics processor: the picture is uploaded once a
// frame at its own size, enlarged on the GPU by whole factors with nearest filtering, and that
// enlargement smoothed onto the picture area, so the smoothing never blurs a pixel edge across
// more than one screen pixel. Only the borders around the picture are cleared.
#include "platform/sdl/sdl_present_texture.h"

#include <SDL.h>

#include <algorithm>

#include "platform/display_types.h"
#include "platform/kit/picture_shape.h"
#include "platform/kit/screen_colour.h"
#include "platform/kit/steady_clock.h"
#include "platform/sdl/sdl_picture_box.h"

bool TexturePath::Create(SDL_Window* window) {
  // Index -1 leaves the choice of render driver to SDL, and with no flags neither vsync nor
  // acceleration is demanded.
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  return renderer_ != nullptr;
}

std::string TexturePath::Name() const {
  // The fallback name also serves before Create has succeeded, when there is no renderer to ask.
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "texture";
  return std::string("texture (") + info.name + ")";
}

// Only forgets the textures and destroys nothing, so Destroy frees them before calling this. The
// heights may stay stale, because a null pointer alone makes Upload and Show create new textures.
void TexturePath::DropTextures() {
  source_ = prescaled_ = nullptr;
  sourceWidth_ = prescaledWidth_ = 0;
}

// Textures go before the renderer that owns them, since destroying a renderer invalidates its
// textures. Each pointer ends null, so a second call does nothing.
void TexturePath::Destroy() {
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (source_) SDL_DestroyTexture(source_);
  DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

void TexturePath::Upload(const ActivePicture& picture, const DisplayPalette& palette) {
  const int width = picture.width, height = picture.height;
  // The texture is kept from frame to frame and replaced only when the picture's size changes; a
  // new palette just means new pixel values.
  if (!source_ || sourceWidth_ != width || sourceHeight_ != height) {
    if (source_) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (!source_) return;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    sourceWidth_ = width;
    sourceHeight_ = height;
  }
  const int64_t start = SteadyNanos();
  for (size_t i = 0; i < colours_.size(); ++i) colours_[i] = PackArgb(palette[i]);
  parts_.colours = SteadyNanos() - start;
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(source_, nullptr, &target, &pitch) != 0) return;
  // The pitch counts bytes and may exceed width * 4, so each target row is found through it, while
  // the picture's own rows lie exactly `width` bytes apart.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
    const uint8_t* from = picture.pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) row[x] = colours_[from[x] & picture.mask];
  }
  SDL_UnlockTexture(source_);
  // Taking off the colour time leaves the lock, fill and unlock: with start at 0, colours done at
  // 5 and the end at 45, upload is 40.
  parts_.upload = SteadyNanos() - start - parts_.colours;
}

void TexturePath::Show(const ActivePicture& picture, const DisplayPalette& palette,
                       const PictureFit& fit) {
  parts_ = {};
  // The clear and the border fills below must land in the window, not in a texture.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (!picture.pixels) {
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return;
  }
  Upload(picture, palette);
  const int64_t drawing = SteadyNanos();
  int outWidth = 0, outHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
  const SDL_Rect box = PictureBox(outWidth, outHeight, fit);
  // The picture covers its box; only the bars beside or above and below it need black.
  for (const SDL_Rect& border : BordersAround(box, outWidth, outHeight).bars) {
    if (border.w > 0 && border.h > 0) SDL_RenderFillRect(renderer_, &border);
  }
  const int factorX = WholeFactor(picture.width, box.w);
  const int factorY = WholeFactor(picture.height, box.h);
  const int wantWidth = picture.width * factorX, wantHeight = picture.height * factorY;
  const bool fits = prescaled_ && prescaledWidth_ == wantWidth && prescaledHeight_ == wantHeight;
  // Without render target support `prescaled_` stays null, and the source is drawn straight into
  // the box with nearest filtering.
  if (!fits && SDL_RenderTargetSupported(renderer_)) {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   wantWidth, wantHeight);
    if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    prescaledWidth_ = wantWidth;
    prescaledHeight_ = wantHeight;
  }
  // The first copy fills the whole enlarged texture using the source's nearest filter. The target
  // must return to the window before the second copy, which uses the linear filter to fit the box.
  if (prescaled_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, prescaled_, nullptr, &box);
  } else {
    SDL_RenderCopy(renderer_, source_, nullptr, &box);
  }
  const int64_t drawn = SteadyNanos();
  parts_.scale = drawn - drawing;
  SDL_RenderPresent(renderer_);
  parts_.present = SteadyNanos() - drawn;
}
