// The window host: shows the active display mode in a resizable SDL2 window with 4:3 aspect
// correction and sharp scaling, turns key presses into key strings, sleeps without spinning and
// sounds the bell through SDL audio. It is made of parts that each keep their own state: the
// picture (SdlVideo), the keys and pads (SdlInput), the terminal (SdlTerminal) and the bell
// (SdlBell), and the speech when asked for (SpeechOutput); the host itself owns SDL's life and
// the waits, and hands each event to its part.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/sdl/sdl_bell.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_speech.h"
#include "platform/sdl/sdl_terminal.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/settings.h"

union SDL_Event;
class SettingsScreen;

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
  // Reads every announcement aloud from now on, through the system's speech service. Where
  // there is none, says so in one line on standard error and the game plays on silent.
  void StartSpeech();

  // The settings in force from now on (their window choices are the ones the host was made
  // with), and what is done with them each time the settings screen closes.
  void UseSettings(const Settings& settings, std::function<void(const Settings&)> onClose);
  // Game-controller mapping files to load before the pads start.
  void SetMappingFiles(std::vector<std::string> files) { input_.SetMappingFiles(std::move(files)); }
  // The settings as they stand: the bindings, and the window's choices as it shows them now.
  Settings CurrentSettings() const;

  // The picture part, for the present benchmark, which shows frames through it directly.
  SdlVideo& Video() { return video_; }

  int64_t NowNanos() override;
  void SleepUntil(int64_t nanos) override;
  void WaitForInput() override;
  void PumpEvents() override;
  void Present() override;
  void Bell() override;
  void WriteConsole(std::string_view text) override;
  void ClearConsole() override;
  bool InteractiveConsole() override;
  void Announce(std::string_view text, AnnounceKind kind) override;

 private:
  // Sleeps until `deadline` (or, with `untilKey`, until a key has been queued), taking in events
  // and showing a throttled change once its refresh slot comes.
  void WaitUntil(int64_t deadline, bool untilKey);
  // Blocks for up to `nanos` or until something arrives (a window event, or terminal input when
  // `watchTerminal` is set).
  void Block(int64_t nanos, bool watchTerminal);
  void CheckInterrupt();
  [[noreturn]] void NoDisplay(const char* what);
  void TakeEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowKey(SdlInput::WindowKey key);
  // The settings screen (F1, a pad's Back), over the picture, until it closes: the game stays
  // in the wait it was in meanwhile and sees none of the keys.
  void RunSettingsScreen(bool byPad);
  // Hands one event to the open settings screen; true when it closed.
  bool SettingsEvent(SettingsScreen& screen, const SDL_Event& event);

  int64_t startTicks_ = 0;
  SdlVideo video_;
  SdlInput input_;
  SdlTerminal terminal_;
  SdlBell bell_;
  Settings settings_ = DefaultSettings();
  std::function<void(const Settings&)> onSettingsClosed_;
  std::unique_ptr<SpeechOutput> speech_;  // none unless StartSpeech found a service
};
