// The window host: shows the active display mode in a resizable SDL2 window with 4:3 aspect
// correction and sharp scaling, turns key presses into key strings, sleeps without spinning and
// sounds the bell through SDL audio. SDL itself stays inside sdl_host.cpp.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/runtime.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_KeyboardEvent;

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Starts SDL video and opens the window. Run it once the host is installed: when the display
  // cannot be opened the game cannot show its modes, and this calls FatalError(5).
  void OpenWindow();

  int64_t NowNanos() override;
  void SleepUntil(int64_t nanos) override;
  void WaitForInput() override;
  void PumpEvents() override;
  void Present() override;
  void Bell() override;
  void WriteConsole(std::string_view text) override;
  bool InteractiveConsole() override;

 private:
  // Sleeps until `deadline` (or, with `untilKey`, until a key has been queued), taking in events
  // and showing a throttled change once its refresh slot comes.
  void WaitUntil(int64_t deadline, bool untilKey);
  // Blocks for up to `nanos` or until something arrives (a window event, or terminal input when
  // `watchTerminal` is set).
  void Block(int64_t nanos, bool watchTerminal);
  void ReadTerminalKeys();
  void TakeEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void ToggleFullscreen();
  void CheckInterrupt();
  void ShowIfDue();
  bool PictureChanged() const;
  void Render();
  void UploadPicture(int width, int height);
  void ReleaseFinishedTone();

  int64_t startTicks_ = 0;
  bool videoReady_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;     // the mode's pixels at their own size, RGB
  SDL_Texture* prescaled_ = nullptr;  // the source enlarged by whole factors, nearest filtering
  int sourceWidth_ = 0, sourceHeight_ = 0;
  int prescaledWidth_ = 0, prescaledHeight_ = 0;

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
};
