// The window host's picture. The 320x200 graphics mode and the 640x350 message mode are both
// shown at 4:3 (the shape of the monitors they were made for): the picture is first enlarged by
// whole factors with nearest filtering, so every pixel stays a crisp block, and only that
// enlargement is smoothed onto the letterboxed window area.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/sdl_host.h"

namespace {

constexpr int kMaxPrescale = 8;

uint32_t ToArgb(const Rgb& c) {
  return 0xFF000000u | (uint32_t{Widen6To8(c.r)} << 16) | (uint32_t{Widen6To8(c.g)} << 8) |
         Widen6To8(c.b);
}

// The window's first size: `scale` times 320x240, or by default the largest whole multiple of
// 320x240 that fits the desktop, at most three times.
void FirstWindowSize(int scale, int& width, int& height) {
  int factor = scale;
  if (factor <= 0) {
    factor = 3;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      factor = std::clamp(std::min(usable.w / 320, usable.h / 240), 1, 3);
    }
  }
  width = 320 * factor;
  height = 240 * factor;
}

// The largest 4:3 rectangle centred in the output.
SDL_Rect LetterBox(int width, int height) {
  SDL_Rect box{0, 0, width, height};
  if (static_cast<int64_t>(width) * 3 > static_cast<int64_t>(height) * 4) {
    box.w = height * 4 / 3;
  } else {
    box.h = width * 3 / 4;
  }
  box.x = (width - box.w) / 2;
  box.y = (height - box.h) / 2;
  return box;
}

// The largest whole multiple of 320x240 centred in the output (at least 320x240).
SDL_Rect WholeMultipleBox(int width, int height) {
  const int factor = std::max(1, std::min(width / 320, height / 240));
  const int w = 320 * factor, h = 240 * factor;
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace

bool SdlHost::CreateWindow() {
  int width = 0, height = 0;
  FirstWindowSize(options_.scale, width, height);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Glimmerbrand", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, flags);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) return false;
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshNanos_ = 1'000'000'000 / mode.refresh_rate;
  }
  return true;
}

void SdlHost::DropTextures() {
  source_ = prescaled_ = nullptr;
  sourceWidth_ = prescaledWidth_ = 0;
}

void SdlHost::DestroyVideo() {
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (source_) SDL_DestroyTexture(source_);
  DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlHost::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  mustRedraw_ = true;
}

void SdlHost::Present() {
  if (!videoReady_) return;
  if (mustRedraw_ || PictureChanged()) presentDue_ = true;
  ShowIfDue();
}

void SdlHost::ShowIfDue() {
  if (!videoReady_) return;
  if (mustRedraw_) presentDue_ = true;
  if (!presentDue_) return;
  const int64_t now = NowNanos();
  if (now - lastPresent_ < refreshNanos_) return;  // shown at its refresh slot by the waits
  Render();
  presentDue_ = false;
  lastPresent_ = now;
}

bool SdlHost::PictureChanged() const {
  const DisplayMode mode = ActiveMode();
  if (mode != shownMode_) return true;
  if (mode == DisplayMode::Console) return false;
  if (CurrentPalette() != shownPalette_) return true;
  const uint8_t* pixels = mode == DisplayMode::Graphics ? Screen.data() : MessageModeScreen.data();
  return std::memcmp(pixels, shownPixels_.data(), shownPixels_.size()) != 0;
}

void SdlHost::UploadPicture(int width, int height) {
  if (!source_ || sourceWidth_ != width || sourceHeight_ != height) {
    if (source_) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (!source_) return;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    sourceWidth_ = width;
    sourceHeight_ = height;
  }
  const bool graphics = width == kFrameWidth;
  const uint8_t* pixels = graphics ? Screen.data() : MessageModeScreen.data();
  const uint8_t mask = graphics ? 0xFF : 0x0F;  // the message mode has 16 colours
  std::array<uint32_t, 256> colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = ToArgb(shownPalette_[i]);
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(source_, nullptr, &target, &pitch) != 0) return;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
    const uint8_t* from = pixels + y * width;
    for (int x = 0; x < width; ++x) row[x] = colours[from[x] & mask];
  }
  SDL_UnlockTexture(source_);
}

void SdlHost::Render() {
  const DisplayMode mode = ActiveMode();
  shownMode_ = mode;
  shownPalette_ = CurrentPalette();
  mustRedraw_ = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (mode == DisplayMode::Console) {
    shownPixels_.clear();
    SDL_RenderPresent(renderer_);
    return;
  }
  const bool graphics = mode == DisplayMode::Graphics;
  const int width = graphics ? kFrameWidth : kMessageWidth;
  const int height = graphics ? kFrameHeight : kMessageHeight;
  const uint8_t* pixels = graphics ? Screen.data() : MessageModeScreen.data();
  shownPixels_.assign(pixels, pixels + width * height);
  UploadPicture(width, height);
  int outWidth = 0, outHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
  const SDL_Rect box = options_.integerScale ? WholeMultipleBox(outWidth, outHeight)
                                             : LetterBox(outWidth, outHeight);
  // Whole factors at least as large as the window needs, so the smoothing only ever shrinks a
  // little and never blurs a pixel edge across more than one screen pixel.
  const int factorX = std::clamp((box.w + width - 1) / width, 1, kMaxPrescale);
  const int factorY = std::clamp((box.h + height - 1) / height, 1, kMaxPrescale);
  const int wantWidth = width * factorX, wantHeight = height * factorY;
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
  SDL_RenderPresent(renderer_);
}
