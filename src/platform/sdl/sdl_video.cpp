// The window host's window and picture: the window's size, the choice of how frames reach the
// screen, and which frames must be shown at all. Both graphics modes are shown at 4:3 (the shape
// of the monitors they were made for), or with square pixels when asked, each pixel a crisp
// block; see sharp_scaler.h.
#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/display_types.h"
#include "platform/kit/picture_shape.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/sdl_picture_box.h"
#include "platform/sdl/sdl_present_choice.h"
#include "platform/sdl/settings_overlay.h"

namespace {

// The window's first size: `scale` times the unit (320x240, or 320x200 with square pixels), or
// by default the largest whole multiple of it that fits the desktop, at most three times.
void FirstWindowSize(int scale, int unitHeight, int& width, int& height) {
  int factor = scale;
  if (factor <= 0) {
    factor = 3;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      factor = std::clamp(WholeMultiplesIn(usable.w, usable.h, kShapeWidth, unitHeight), 1, 3);
    }
  }
  width = kShapeWidth * factor;
  height = unitHeight * factor;
}

// True when the renderer SDL would pick draws on the processor: no accelerated renderer at all,
// or OpenGL on a software rasteriser (a GPU the driver does not know). Asked only where the
// window system offers a GPU, since it loads the GL driver for good; of a hidden window, so the
// game's window never carries its context. Only accelerated renderers are tried: SDL's software
// renderer would ask for the hidden window's surface and so fix SDL's framebuffer choice early.
bool RendererIsSoftware() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!probe) return true;
  bool software = true;
  if (SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) {
      software = false;
      if (std::string_view(info.name).starts_with("opengl")) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = get ? get(kGlRenderer) : nullptr;
        const std::string_view gl = name ? reinterpret_cast<const char*>(name) : "";
        for (std::string_view soft : {"llvmpipe", "softpipe", "swrast"}) {
          if (gl.find(soft) != std::string_view::npos) software = true;
        }
      }
    }
    SDL_DestroyRenderer(renderer);
  }
  SDL_DestroyWindow(probe);
  return software;
}

// Whether frames go through the window surface: as the player asked, as the window system
// allows, or, where a GPU may be there, as the renderer SDL would pick draws.
bool ChooseSurface(SDL_Window* window) {
  switch (ChoosePresent(GatherPresentFacts(window))) {
    case PresentChoice::Surface: return true;
    case PresentChoice::Renderer: return false;
    default: return RendererIsSoftware();
  }
}

}  // namespace

bool SdlVideo::Open() {
  const int unitHeight = options_.squarePixels ? kSquareShapeHeight : kShapeHeight;
  int width = 0, height = 0;
  FirstWindowSize(options_.scale, unitHeight, width, height);
  if (options_.scale <= 0 && options_.width > 0 && options_.height > 0) {
    width = std::max(options_.width, kShapeWidth);
    height = std::max(options_.height, unitHeight);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Glimmerbrand", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (!window_) return false;
  options_.width = width;
  options_.height = height;
  // Chosen before anything asks for the window's surface: SDL picks its framebuffer then, once.
  useSurface_ = ChooseSurface(window_);
  // The window surface is the window system's own framebuffer, never a renderer's texture.
  if (useSurface_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetWindowMinimumSize(window_, kShapeWidth, unitHeight);
  SetIcon();
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshNanos_ = 1'000'000'000 / mode.refresh_rate;
  }
  // Only a surface of 32-bit pixels with whole-byte colours is scaled into directly.
  if (useSurface_ && SurfacePath::Usable(window_)) return true;
  useSurface_ = false;
  return texture_.Create(window_);
}

void SdlVideo::SetIcon() {
  const int size = options_.iconSize;
  if (size <= 0 || options_.iconRgba.size() != static_cast<size_t>(size) * size * 4) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(options_.iconRgba.data(), size, size,
                                                            32, size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

PictureFit SdlVideo::Fit(const ActivePicture& picture) const {
  PictureFit fit;
  fit.wholeMultiples = options_.integerScale;
  // At 4:3 every mode fills the same 4:3 box; with square pixels each mode has its own shape,
  // its own width and height in pixels.
  if (options_.squarePixels) {
    fit.shapeWidth = picture.pixels ? picture.width : kShapeWidth;
    fit.shapeHeight = picture.pixels ? picture.height : kSquareShapeHeight;
  }
  return fit;
}

void SdlVideo::Start() {
  ready_ = true;
  Render();
}

void SdlVideo::Close() {
  texture_.Destroy();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

std::string SdlVideo::PathName() const { return useSurface_ ? "window surface" : texture_.Name(); }

const PresentParts& SdlVideo::LastPresentParts() const {
  return useSurface_ ? surface_.LastParts() : texture_.LastParts();
}

void SdlVideo::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  mustRedraw_ = true;
}

void SdlVideo::SizeForScale(int scale, int& width, int& height) const {
  width = kShapeWidth * scale;
  height = (options_.squarePixels ? kSquareShapeHeight : kShapeHeight) * scale;
}

SdlVideoOptions SdlVideo::Choices() const {
  SdlVideoOptions choices = options_;
  if (window_) {
    choices.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
  int width = 0, height = 0;
  if (choices.scale > 0) SizeForScale(choices.scale, width, height);
  if (width != choices.width || height != choices.height) choices.scale = 0;
  return choices;
}

void SdlVideo::NoteResized() {
  if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
  SDL_GetWindowSize(window_, &options_.width, &options_.height);
}

void SdlVideo::Choose(const SdlVideoOptions& choices) {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  const bool resize = choices.scale > 0 && (choices.scale != options_.scale ||
                                            choices.squarePixels != options_.squarePixels);
  options_.integerScale = choices.integerScale;
  options_.squarePixels = choices.squarePixels;
  options_.scale = choices.scale;
  SDL_SetWindowMinimumSize(window_, kShapeWidth,
                           options_.squarePixels ? kSquareShapeHeight : kShapeHeight);
  if (full != choices.fullscreen) ToggleFullscreen();
  if (resize) {
    SizeForScale(options_.scale, options_.width, options_.height);
    if (!choices.fullscreen) SDL_SetWindowSize(window_, options_.width, options_.height);
  }
  mustRedraw_ = true;
}

void SdlVideo::ShowOverlay(const OverlayPicture* overlay) {
  overlay_ = overlay;
  mustRedraw_ = true;
}

void SdlVideo::Present(int64_t now) {
  if (!ready_) return;
  if (mustRedraw_ || shown_.Differs()) presentDue_ = true;
  ShowIfDue(now);
}

void SdlVideo::ShowIfDue(int64_t now) {
  if (!ready_) return;
  if (mustRedraw_) presentDue_ = true;
  if (!presentDue_) return;
  if (now - lastPresent_ < refreshNanos_) return;  // shown at its refresh slot by the waits
  Render();
  presentDue_ = false;
  lastPresent_ = now;
}

int64_t SdlVideo::NextShow() const { return presentDue_ ? lastPresent_ + refreshNanos_ : kNever; }

void SdlVideo::ShowNow(int64_t now) {
  Render();
  presentDue_ = false;
  lastPresent_ = now;
}

void SdlVideo::Render() {
  if (overlay_) {
    // The settings screen: the game's own picture stays as shown_ has it.
    mustRedraw_ = false;
    const ActivePicture picture = overlay_->Active();
    Draw(picture, overlay_->palette, ShownPicture::Change{}, Fit(picture));
    return;
  }
  const ActivePicture picture = PictureOfActiveMode();
  const ShownPicture::Change change = shown_.Take(picture, mustRedraw_);
  mustRedraw_ = false;
  Draw(picture, shown_.Palette(), change, Fit(picture));
}

void SdlVideo::Draw(const ActivePicture& picture, const DisplayPalette& palette,
                    const ShownPicture::Change& change, const PictureFit& fit) {
  if (useSurface_ && surface_.Show(window_, picture, palette, change, fit)) return;
  if (useSurface_) {
    // The surface could not be had; draw through a renderer from now on.
    useSurface_ = false;
    if (!texture_.Create(window_)) return;
  }
  texture_.Show(picture, palette, fit);
}

int64_t SdlVideo::ShowCopiedFrame() {
  if (!useSurface_) return -1;
  const int64_t wall = surface_.ShowCopiedFrame(window_, Fit(PictureOfActiveMode()));
  if (wall >= 0) mustRedraw_ = true;  // the picture shown is not the game's
  return wall;
}
