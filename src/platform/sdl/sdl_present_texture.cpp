// Frames through an SDL renderer, for a real graphics processor: the picture is uploaded once a
// frame at its own size, enlarged on the GPU by whole factors with nearest filtering, and that
// enlargement smoothed onto the picture area, so the smoothing never blurs a pixel edge across
// more than one screen pixel. Only the borders around the picture are cleared.
#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/sdl_host.h"

namespace {

constexpr int kMaxPrescale = 8;

int64_t WallNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

uint32_t ToArgb(const Rgb& c) {
  return 0xFF000000u | (uint32_t{Widen6To8(c.r)} << 16) | (uint32_t{Widen6To8(c.g)} << 8) |
         Widen6To8(c.b);
}

}  // namespace

void SdlHost::UploadPicture(const Picture& picture) {
  const int width = picture.width, height = picture.height;
  if (!source_ || sourceWidth_ != width || sourceHeight_ != height) {
    if (source_) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (!source_) return;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    sourceWidth_ = width;
    sourceHeight_ = height;
  }
  const int64_t start = WallNanos();
  for (size_t i = 0; i < colours_.size(); ++i) colours_[i] = ToArgb(shownPalette_[i]);
  parts_.colours = WallNanos() - start;
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(source_, nullptr, &target, &pitch) != 0) return;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
    const uint8_t* from = picture.pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) row[x] = colours_[from[x] & picture.mask];
  }
  SDL_UnlockTexture(source_);
  parts_.upload = WallNanos() - start - parts_.colours;
}

void SdlHost::ShowWithTexture(const Picture& picture) {
  parts_ = {};
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (!picture.pixels) {
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return;
  }
  UploadPicture(picture);
  const int64_t drawing = WallNanos();
  int outWidth = 0, outHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
  const SDL_Rect box = PictureBox(outWidth, outHeight);
  // The picture covers its box; only the bars beside or above and below it need black.
  const SDL_Rect borders[] = {
      {0, 0, outWidth, box.y},
      {0, box.y + box.h, outWidth, outHeight - box.y - box.h},
      {0, box.y, box.x, box.h},
      {box.x + box.w, box.y, outWidth - box.x - box.w, box.h},
  };
  for (const SDL_Rect& border : borders) {
    if (border.w > 0 && border.h > 0) SDL_RenderFillRect(renderer_, &border);
  }
  const int factorX = std::clamp((box.w + picture.width - 1) / picture.width, 1, kMaxPrescale);
  const int factorY = std::clamp((box.h + picture.height - 1) / picture.height, 1, kMaxPrescale);
  const int wantWidth = picture.width * factorX, wantHeight = picture.height * factorY;
  const bool fits = prescaled_ && prescaledWidth_ == wantWidth && prescaledHeight_ == wantHeight;
  if (!fits && SDL_RenderTargetSupported(renderer_)) {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_TARGET, wantWidth, wantHeight);
    if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    prescaledWidth_ = wantWidth;
    prescaledHeight_ = wantHeight;
  }
  if (prescaled_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, prescaled_, nullptr, &box);
  } else {
    SDL_RenderCopy(renderer_, source_, nullptr, &box);
  }
  const int64_t drawn = WallNanos();
  parts_.scale = drawn - drawing;
  SDL_RenderPresent(renderer_);
  parts_.present = WallNanos() - drawn;
}
