// The window host: shows the active display mode in a resizable SDL2 window with 4:3 aspect
// correction and sharp scaling, turns key presses into key strings, sleeps without spinning and
// sounds the bell through SDL audio. SDL and Xlib are included only by the sdl_*.cpp files of
// src/platform/; this header names their types without including them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_repeat.h"

#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/sharp_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_ControllerAxisEvent;
struct _SDL_GameController;

// How the window shows the picture, chosen by the window program before the window opens.
struct SdlVideoOptions {
  bool fullscreen = false;    // start on the whole desktop (Alt+Enter still toggles)
  int scale = 0;              // window of scale x the unit; 0: the largest whole one up to 3
  bool integerScale = false;  // picture at a whole multiple of the unit only, black around it
  bool squarePixels = false;  // no 4:3 correction: each pixel square; the unit is 320x200, not
                              // 320x240
};

class SdlHost : public Host {
 public:
  explicit SdlHost(SdlVideoOptions options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Starts SDL video and opens the window. Run it once the host is installed: when the display
  // cannot be opened the game cannot show its modes, and this calls FatalError(5) after saying
  // on standard error which display it tried and why SDL could not use it.
  void OpenWindow();

  // For the present benchmark: shows the display now, without waiting for its refresh slot.
  void ShowNow();
  // How the last shown frame's time divided, in nanoseconds of the clock on the wall.
  struct PresentParts {
    int64_t colours = 0;  // the palette turned into screen pixels
    int64_t scale = 0;    // the picture scaled into the window (on the texture path: drawn)
    int64_t upload = 0;   // the texture path's upload of the picture
    int64_t present = 0;  // the window's pixels handed to the window system
  };
  const PresentParts& LastPresentParts() const { return parts_; }
  // "window surface" or "texture (renderer name)".
  std::string PresentPathName() const;
  // For the present benchmark, the floor of a shown frame: one copy of an already-scaled picture
  // of the picture area's size into the window surface and one present. Nanoseconds on the
  // clock on the wall; -1 off the surface path.
  int64_t ShowCopiedFrame();

  int64_t NowNanos() override;
  void SleepUntil(int64_t nanos) override;
  void WaitForInput() override;
  void PumpEvents() override;
  void Present() override;
  void Bell() override;
  void WriteConsole(std::string_view text) override;
  void ClearConsole() override;
  bool InteractiveConsole() override;

 private:
  // sdl_host.cpp: the waits.
  // Sleeps until `deadline` (or, with `untilKey`, until a key has been queued), taking in events
  // and showing a throttled change once its refresh slot comes.
  void WaitUntil(int64_t deadline, bool untilKey);
  // Blocks for up to `nanos` or until something arrives (a window event, or terminal input when
  // `watchTerminal` is set).
  void Block(int64_t nanos, bool watchTerminal);
  void CheckInterrupt();
  [[noreturn]] void NoDisplay(const char* what);

  // sdl_input.cpp: window events, keys and the terminal.
  void ReadTerminalKeys();
  void TakeEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);

  // sdl_video.cpp: the window, the choice of present path, what changed.
  bool CreateWindow();  // false when SDL could not make the window or its renderer
  bool ChooseSurface();
  bool CreateRenderer();
  void ToggleFullscreen();
  void ShowIfDue();
  bool PictureChanged() const;
  void Render();
  SDL_Rect PictureBox(int outWidth, int outHeight) const;
  // The game's icon on the window, drawn from the data directory's pictures.
  void SetWindowIcon();
  void DropTextures();
  void DestroyVideo();

  // The picture of the active mode: its pixels, size and colour mask.
  struct Picture {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    uint8_t mask = 0xFF;
  };
  static Picture ActivePicture();

  // sdl_present_surface.cpp: scaled in one pass into the window surface. `firstRow` and
  // `lastRow` are the source rows that changed, all of them unless only pixels changed.
  bool ShowOnSurface(const Picture& picture, bool everything, int firstRow, int lastRow);
  void FillBorders(SDL_Surface* surface, const SDL_Rect& box);

  // sdl_present_texture.cpp: enlarged on the GPU by whole factors, then smoothed to size.
  void ShowWithTexture(const Picture& picture);
  void UploadPicture(const Picture& picture);

  // sdl_bell.cpp
  void ReleaseFinishedTone();

  // sdl_gamepad.cpp: pads, and the host's own repeat of held directions.
  void OpenGamepads();
  void CloseGamepads();
  void HandlePadEvent(const SDL_Event& event);
  void HandleStick(const SDL_ControllerAxisEvent& motion);
  // Queues `key` from `source` (a keyboard scan code or a pad's direction) and, for a
  // direction, starts the host's repeat.
  void PressKey(int source, const std::string& key);
  void QueueDueRepeat();

  // sdl_screenshot.cpp: F12 writes the picture shown as a PNG.
  void TakeScreenshot();

  SdlVideoOptions options_;
  int64_t startTicks_ = 0;
  bool videoReady_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;     // the mode's pixels at their own size, RGB
  SDL_Texture* prescaled_ = nullptr;  // the source enlarged by whole factors, nearest filtering
  int sourceWidth_ = 0, sourceHeight_ = 0;
  int prescaledWidth_ = 0, prescaledHeight_ = 0;
  bool useSurface_ = false;  // frames go through the window surface, not a renderer
  SharpScaler scaler_;
  ScreenColours colours_{};
  std::vector<uint32_t> copiedFrame_;  // ShowCopiedFrame's picture
  PresentParts parts_;

  // What the window shows now, to skip presents that would change nothing.
  DisplayMode shownMode_ = DisplayMode::Console;
  DisplayPalette shownPalette_{};
  std::vector<uint8_t> shownPixels_;
  bool mustRedraw_ = true;   // the window was exposed or resized, or nothing is shown yet
  bool presentDue_ = false;  // a change waits for its refresh slot
  int64_t lastPresent_ = -1'000'000'000;
  int64_t refreshNanos_ = 1'000'000'000 / 60;

  bool keyQueued_ = false;
  bool terminalOpen_ = true;  // standard input has not reached its end
  uint32_t audioDevice_ = 0;
  bool audioFailed_ = false;

  KeyRepeat repeat_;
  bool padsReady_ = false;
  std::map<int32_t, _SDL_GameController*> pads_;  // open pads by instance id
  std::map<int32_t, int> stickPushed_;  // pad * 2 + (0 across, 1 up and down): -1, 0 or 1
};
