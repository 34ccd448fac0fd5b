// The window host's window and picture: the window's size, the choice of how frames reach the
// screen, and which frames must be shown at all. Both graphics modes are shown at 4:3 (the shape
// of the monitors they were made for), or with square pixels when asked, each pixel a crisp
// block; see sharp_scaler.h.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "gfx/icon.h"
#include "platform/sdl_desktop.h"
#include "platform/sdl_host.h"
#include "platform/sdl_present_choice.h"

namespace {

// The window's first size: `scale` times the unit (320x240, or 320x200 with square pixels), or
// by default the largest whole multiple of it that fits the desktop, at most three times.
void FirstWindowSize(int scale, const WindowUnit& unit, int& width, int& height) {
  int factor = scale;
  if (factor <= 0) {
    factor = 3;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      factor = std::clamp(std::min(usable.w / unit.width, usable.h / unit.height), 1, 3);
    }
  }
  width = unit.width * factor;
  height = unit.height * factor;
}

// The largest rectangle of the shape `shape` centred in the output.
SDL_Rect LetterBox(int width, int height, const WindowUnit& shape) {
  SDL_Rect box{0, 0, width, height};
  if (static_cast<int64_t>(width) * shape.height > static_cast<int64_t>(height) * shape.width) {
    box.w = static_cast<int>(static_cast<int64_t>(height) * shape.width / shape.height);
  } else {
    box.h = static_cast<int>(static_cast<int64_t>(width) * shape.height / shape.width);
  }
  box.x = (width - box.w) / 2;
  box.y = (height - box.h) / 2;
  return box;
}

// The largest whole multiple of `unit` centred in the output (at least the unit itself).
SDL_Rect WholeMultipleBox(int width, int height, const WindowUnit& unit) {
  const int factor = std::max(1, std::min(width / unit.width, height / unit.height));
  const int w = unit.width * factor, h = unit.height * factor;
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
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

}  // namespace

bool SdlHost::ChooseSurface() {
  switch (ChoosePresent(GatherPresentFacts(window_))) {
    case PresentChoice::Surface: return true;
    case PresentChoice::Renderer: return false;
    default: return RendererIsSoftware();
  }
}

bool SdlHost::CreateWindow() {
  int width = 0, height = 0;
  const WindowUnit unit = WindowSizeUnit(options_.squarePixels);
  FirstWindowSize(options_.scale, unit, width, height);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Glimmerbrand", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, flags);
  if (!window_) return false;
  // Chosen before anything asks for the window's surface: SDL picks its framebuffer then, once.
  useSurface_ = ChooseSurface();
  // The window surface is the window system's own framebuffer, never a renderer's texture.
  if (useSurface_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetWindowMinimumSize(window_, unit.width, unit.height);
  SetWindowIcon();
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshNanos_ = 1'000'000'000 / mode.refresh_rate;
  }
  if (useSurface_) {
    // Only a surface of 32-bit pixels with whole-byte colours is scaled into directly.
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface && surface->format->BytesPerPixel == 4) return true;
    useSurface_ = false;
  }
  return CreateRenderer();
}

bool SdlHost::CreateRenderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  return renderer_ != nullptr;
}

std::string SdlHost::PresentPathName() const {
  if (useSurface_) return "window surface";
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "texture";
  return std::string("texture (") + info.name + ")";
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

SDL_Rect SdlHost::PictureBox(int outWidth, int outHeight) const {
  // At 4:3 every mode fills the same 4:3 box; with square pixels each mode has its own shape,
  // its own width and height in pixels.
  WindowUnit unit = WindowSizeUnit(false);
  if (options_.squarePixels) {
    const Picture picture = ActivePicture();
    unit = picture.pixels ? WindowUnit{picture.width, picture.height} : WindowSizeUnit(true);
  }
  return options_.integerScale ? WholeMultipleBox(outWidth, outHeight, unit)
                               : LetterBox(outWidth, outHeight, unit);
}

void SdlHost::SetWindowIcon() {
  // Drawn from the pictures of the directory the game started in, as the installed icons are
  // drawn from the installed data; without them the window goes without.
  const std::optional<IconImage> icon = IconFromData(".", kWindowIconSize);
  if (!icon) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon->rgba.data()), icon->size,
                                         icon->size, 32, icon->size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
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

void SdlHost::ShowNow() {
  Render();
  presentDue_ = false;
  lastPresent_ = NowNanos();
}

SdlHost::Picture SdlHost::ActivePicture() {
  switch (ActiveMode()) {
    case DisplayMode::Graphics:
      return {Screen.data(), kFrameWidth, kFrameHeight, 0xFF};
    case DisplayMode::Message:
      return {MessageModeScreen.data(), kMessageWidth, kMessageHeight, 0x0F};  // 16 colours
    default:
      return {};
  }
}

bool SdlHost::PictureChanged() const {
  const DisplayMode mode = ActiveMode();
  if (mode != shownMode_) return true;
  if (mode == DisplayMode::Console) return false;
  if (CurrentPalette() != shownPalette_) return true;
  const Picture picture = ActivePicture();
  return std::memcmp(picture.pixels, shownPixels_.data(), shownPixels_.size()) != 0;
}

void SdlHost::Render() {
  const Picture picture = ActivePicture();
  const size_t bytes = static_cast<size_t>(picture.width) * picture.height;
  // Only pixels changed: the source rows from the first to the last that differ.
  const bool everything = mustRedraw_ || ActiveMode() != shownMode_ ||
                    CurrentPalette() != shownPalette_ || shownPixels_.size() != bytes;
  int firstRow = 0, lastRow = picture.height - 1;
  if (!everything) {
    auto rowDiffers = [&](int y) {
      const size_t at = static_cast<size_t>(y) * picture.width;
      return std::memcmp(picture.pixels + at, shownPixels_.data() + at, picture.width) != 0;
    };
    while (firstRow <= lastRow && !rowDiffers(firstRow)) ++firstRow;
    while (lastRow >= firstRow && !rowDiffers(lastRow)) --lastRow;
  }
  shownMode_ = ActiveMode();
  shownPalette_ = CurrentPalette();
  shownPixels_.assign(picture.pixels, picture.pixels + bytes);
  mustRedraw_ = false;
  if (useSurface_ && ShowOnSurface(picture, everything, firstRow, lastRow)) return;
  if (useSurface_) {
    // The surface could not be had; draw through a renderer from now on.
    useSurface_ = false;
    if (!CreateRenderer()) return;
  }
  ShowWithTexture(picture);
}
