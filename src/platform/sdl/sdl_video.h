// The window host's picture: the window itself, the choice of how frames reach the screen (the
// window surface or a renderer's textures), and which frames must be shown at all, each at its
// refresh slot and only when something changed.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/display_types.h"
#include "platform/kit/shown_picture.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_present_surface.h"
#include "platform/sdl/sdl_present_texture.h"

// How the window shows the picture, chosen by the window program before the window opens.
struct SdlVideoOptions {
  bool fullscreen = false;    // start on the whole desktop (Alt+Enter still toggles)
  int scale = 0;              // window of scale x the unit; 0: the largest whole one up to 3
  bool integerScale = false;  // picture at a whole multiple of the unit only, black around it
  bool squarePixels = false;  // no 4:3 correction: each pixel square; the unit is 320x200, not
                              // 320x240
  int width = 0, height = 0;  // with scale 0, the window's size when given (the last one kept)
  // The window's icon, iconSize pixels square, 4 bytes a pixel (red, green, blue, alpha) row by
  // row; without pixels the window has none.
  int iconSize = 0;
  std::vector<uint8_t> iconRgba{};
};

struct OverlayPicture;

class SdlVideo {
 public:
  explicit SdlVideo(SdlVideoOptions options) : options_(std::move(options)) {}

  // Opens the window and its present path; false when SDL could not make the window or its
  // renderer (SDL_GetError says why).
  bool Open();
  // The window is watched and its events taken from now on: the first frame is shown.
  void Start();
  // Takes the window down; SDL itself stays.
  void Close();
  bool Ready() const { return ready_; }
  SDL_Window* Window() const { return window_; }

  // The game asked to show the display: a change is due from now on.
  void Present(int64_t now);
  // Shows a due change once its refresh slot has come.
  void ShowIfDue(int64_t now);
  // When a due change's refresh slot comes; never when none is due.
  int64_t NextShow() const;
  // The window was exposed, resized or its renderer reset: everything is drawn again.
  void MustRedraw() { mustRedraw_ = true; }
  void DropTextures() { texture_.DropTextures(); }
  void ToggleFullscreen();
  const ShownPicture& Shown() const { return shown_; }

  // The window's choices as they stand now: fullscreen or not, the scale (0 once the window was
  // resized to a size of no scale), the aspect and whole multiples, and its size out of
  // fullscreen.
  SdlVideoOptions Choices() const;
  // Takes the choices the settings screen made: fullscreen, a scale (the window resized to it),
  // the aspect and whole multiples.
  void Choose(const SdlVideoOptions& choices);
  // The window's size changed (by the player or by a choice): kept while out of fullscreen.
  void NoteResized();
  // Shows `overlay` in place of the game's picture until called with null; the game's picture
  // is kept and shown again then.
  void ShowOverlay(const OverlayPicture* overlay);

  // For the present benchmark: shows the display now, without waiting for its refresh slot.
  void ShowNow(int64_t now);
  const PresentParts& LastPresentParts() const;
  // "window surface" or "texture (renderer name)".
  std::string PathName() const;
  // The floor of a shown frame on the surface path (see SurfacePath); -1 off it.
  int64_t ShowCopiedFrame();

  static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

 private:
  bool CreateWindow();
  void Render();
  // Draws `picture` through the present path in use, the surface's falling back to textures.
  void Draw(const ActivePicture& picture, const DisplayPalette& palette,
            const ShownPicture::Change& change, const PictureFit& fit);
  // How the active picture fills the window, as the options ask.
  PictureFit Fit(const ActivePicture& picture) const;
  // The icon the options hand over, on the window.
  void SetIcon();

  // The window's size for `scale` times the unit of the current aspect.
  void SizeForScale(int scale, int& width, int& height) const;

  SdlVideoOptions options_;
  const OverlayPicture* overlay_ = nullptr;
  bool ready_ = false;
  SDL_Window* window_ = nullptr;
  bool useSurface_ = false;  // frames go through the window surface, not a renderer
  SurfacePath surface_;
  TexturePath texture_;

  ShownPicture shown_;       // what the window shows now, to skip presents that change nothing
  bool mustRedraw_ = true;   // the window was exposed or resized, or nothing is shown yet
  bool presentDue_ = false;  // a change waits for its refresh slot
  int64_t lastPresent_ = -1'000'000'000;
  int64_t refreshNanos_ = 1'000'000'000 / 60;
};
