// The window host's life and its waits: starting SDL and the window, the monotonic clock,
// sleeping and waiting for keys without spinning, Ctrl+C and the window's loss ending the game,
// and each event handed to the part it is for.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/error_line.h"
#include "platform/kit/steady_clock.h"
#include "platform/palette.h"
#include "platform/program_end.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/sdl_interrupt.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window_loss.h"
#include "platform/sdl/settings_overlay.h"
#include "platform/sdl/settings_screen.h"

namespace {

constexpr int64_t kInputWait = 100'000'000;  // longest wait for a key before looking again
constexpr int64_t kMillisecond = 1'000'000;
constexpr int64_t kLongestBlock = 100 * kMillisecond;  // before the waits look again
constexpr int64_t kPadPoll = 10 * kMillisecond;        // between looks while a pad is open

// SDL falls back to a driver that draws into memory when no display can be reached; the player
// would see nothing, so that counts as no display unless it was asked for by name.
bool ShowsNothing(const char* driver) {
  const std::string_view name = driver ? driver : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (requested && name == requested) return false;
  return name.empty() || name == "offscreen" || name == "dummy" || name == "evdev";
}

// SDL's own reasons why its window-system drivers could not start, after it fell back to one
// that shows nothing.
std::string WindowSystemErrors() {
  SDL_VideoQuit();
  std::string why;
  for (const char* driver : {"x11", "wayland"}) {
    if (SDL_VideoInit(driver) == 0) {
      SDL_VideoQuit();
      continue;
    }
    if (!why.empty()) why += "; ";
    why += std::string(driver) + ": " + SDL_GetError();
  }
  return why.empty() ? "no window system could be reached" : why;
}

// The displays the window was looked for on, as the environment names them.
std::string DisplaysTried() {
  std::string tried;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    if (!tried.empty()) tried += ", ";
    tried += std::string(name) + "=" + EscapeNonPrintable(value);
  }
  return tried.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : "tried " + tried;
}

}  // namespace

SdlHost::SdlHost(SdlVideoOptions options) : startTicks_(SteadyNanos()), video_(std::move(options)) {
  // Ctrl+C in the terminal ends the program from the next wait, through the game's normal exit.
  CatchInterrupt();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SdlHost::~SdlHost() {
  // A window destroyed from outside cannot be taken down again without SDL handing the refusal
  // back to Xlib's default handler as it shuts down; the process is ending, so leave it be.
  if (WindowGone()) return;
  bell_.Close();
  input_.CloseGamepads();
  video_.Close();
  SDL_Quit();
}

void SdlHost::OpenWindow() {
  InstallWindowLossHandler();
  NameWindowForDesktop();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) NoDisplay(SDL_GetError());
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    NoDisplay(WindowSystemErrors().c_str());
  }
  if (!video_.Open()) NoDisplay(SDL_GetError());
  WatchForWindowLoss(video_.Window());
  input_.OpenGamepads();
  video_.Start();
}

void SdlHost::NoDisplay(const char* what) {
  // The numbered report first, as for every error; then one plain line a person can act on.
  FailWith(5, std::string("cannot open a window: ") + what + " (" + DisplaysTried() + ")");
}

int64_t SdlHost::NowNanos() { return SteadyNanos() - startTicks_; }

void SdlHost::SleepUntil(int64_t nanos) {
  Present();
  WaitUntil(nanos, false);
}

void SdlHost::WaitForInput() {
  Present();
  WaitUntil(NowNanos() + kInputWait, true);
}

void SdlHost::PumpEvents() {
  TakeEvents();
  video_.ShowIfDue(NowNanos());
}

void SdlHost::Present() { video_.Present(NowNanos()); }

void SdlHost::Bell() {
  if (!bell_.Ring()) WriteConsole("\a");
}

void SdlHost::StartSpeech() {
  std::string problem;
  speech_ = OpenSpeechOutput(problem);
  if (!speech_) {
    std::fprintf(stderr, "glimmerbrand: no speech: %s; the game plays on without it\n",
                 EscapeNonPrintable(problem).c_str());
  }
}

void SdlHost::Announce(std::string_view text, AnnounceKind kind) {
  if (speech_) speech_->Say(text, kind);
}

void SdlHost::WriteConsole(std::string_view text) { SdlTerminal::Write(text); }
void SdlHost::ClearConsole() { SdlTerminal::Clear(); }
bool SdlHost::InteractiveConsole() { return SdlTerminal::Interactive(); }

void SdlHost::WaitUntil(int64_t deadline, bool untilKey) {
  input_.ClearQueued();
  const bool watchTerminal = untilKey && terminal_.Open() &&
                             (!video_.Ready() || ActiveMode() == DisplayMode::Console) &&
                             InteractiveConsole();
  for (;;) {
    TakeEvents();
    if (untilKey && input_.Queued()) return;
    video_.ShowIfDue(NowNanos());
    const int64_t now = NowNanos();
    if (now >= deadline) return;
    int64_t wake = std::min(deadline, video_.NextShow());
    wake = std::min(wake, input_.NextRepeat());  // a held direction's next repeat
    Block(std::max<int64_t>(wake - now, 0), watchTerminal);
  }
}

void SdlHost::Block(int64_t nanos, bool watchTerminal) {
  const int64_t millis = std::min(nanos, kLongestBlock) / kMillisecond;
  if (watchTerminal) {
    if (terminal_.WaitForKeys(static_cast<int>(millis))) input_.NoteQueued();
  } else if (input_.PadsOpen()) {
    // With a pad open SDL's event wait polls the pads every millisecond; polling them at 100 Hz
    // here instead answers a button within 10 ms for a tenth of the wake-ups.
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(nanos, kPadPoll)));
  } else if (video_.Ready() && millis >= 2) {
    // Wake a millisecond early; the last stretch is slept precisely below on the next pass.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(millis - 1));
  } else {
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(nanos, kLongestBlock)));
  }
}

void SdlHost::CheckInterrupt() {
  if (Interrupted() || WindowGone()) throw ProgramExit{0};
}

void SdlHost::TakeEvents() {
  CheckInterrupt();
  if (!video_.Ready()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  input_.QueueDueRepeat(NowNanos());
  bell_.ReleaseFinishedTone();
  CheckInterrupt();
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw ProgramExit{0};
    case SDL_KEYDOWN: HandleWindowKey(input_.HandleKeyDown(event.key, NowNanos())); break;
    case SDL_KEYUP: input_.HandleKeyUp(event.key); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandleWindowKey(input_.HandlePadEvent(event, NowNanos())); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.FocusLost();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) video_.NoteResized();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        video_.MustRedraw();
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures went with the device; they are made again at the next present.
      video_.DropTextures();
      video_.MustRedraw();
      break;
    case SDL_RENDER_TARGETS_RESET: video_.MustRedraw(); break;
    default: break;
  }
}

void SdlHost::HandleWindowKey(SdlInput::WindowKey key) {
  switch (key) {
    case SdlInput::WindowKey::ToggleFullscreen: video_.ToggleFullscreen(); break;
    case SdlInput::WindowKey::Screenshot: TakeScreenshot(video_.Shown()); break;
    case SdlInput::WindowKey::Settings: RunSettingsScreen(false); break;
    case SdlInput::WindowKey::PadSettings: RunSettingsScreen(true); break;
    case SdlInput::WindowKey::None: break;
  }
}

void SdlHost::UseSettings(const Settings& settings, std::function<void(const Settings&)> onClose) {
  settings_ = settings;
  onSettingsClosed_ = std::move(onClose);
  input_.SetBindings(settings_);
}

Settings SdlHost::CurrentSettings() const {
  Settings current = settings_;
  const SdlVideoOptions choices = video_.Choices();
  current.window.fullscreen = choices.fullscreen;
  current.window.scale = choices.scale;
  current.window.squarePixels = choices.squarePixels;
  current.window.integerScale = choices.integerScale;
  current.window.width = choices.width;
  current.window.height = choices.height;
  return current;
}

void SdlHost::RunSettingsScreen(bool byPad) {
  SettingsScreen screen(CurrentSettings(), byPad);
  input_.FocusLost();  // a held direction stops repeating
  OverlayPicture overlay;
  // However the screen ends (closed, or the window closed), the game's picture comes back.
  struct Restore {
    SdlVideo& video;
    ~Restore() { video.ShowOverlay(nullptr); }
  } restore{video_};
  bool open = true, redraw = true;
  while (open) {
    if (redraw) {
      overlay = ComposeSettingsOverlay(screen, PictureOfActiveMode(), CurrentPalette());
      video_.ShowOverlay(&overlay);
      video_.ShowNow(NowNanos());
    }
    Block(kLongestBlock, false);
    CheckInterrupt();
    SDL_Event event;
    redraw = false;
    while (open && SDL_PollEvent(&event)) {
      open = !SettingsEvent(screen, event);
      redraw = true;
    }
  }
  settings_ = screen.Current();
  input_.SetBindings(settings_);
  input_.ClearQueued();
  if (onSettingsClosed_) onSettingsClosed_(CurrentSettings());
}

bool SdlHost::SettingsEvent(SettingsScreen& screen, const SDL_Event& event) {
  SettingsScreen::Outcome outcome = SettingsScreen::Outcome::Nothing;
  switch (event.type) {
    case SDL_QUIT: throw ProgramExit{0};
    case SDL_KEYDOWN:
      if (!event.key.repeat) outcome = screen.Key(event.key.keysym.sym);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      outcome = screen.Button(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: input_.HandlePadEvent(event, NowNanos()); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) video_.NoteResized();
      break;
    default: break;
  }
  if (outcome == SettingsScreen::Outcome::Changed) {
    settings_ = screen.Current();  // kept even if the game is ended from the screen
    const WindowSettings& w = screen.Current().window;
    SdlVideoOptions choices = video_.Choices();
    choices.fullscreen = w.fullscreen;
    choices.scale = w.scale;
    choices.squarePixels = w.squarePixels;
    choices.integerScale = w.integerScale;
    video_.Choose(choices);
  }
  return outcome == SettingsScreen::Outcome::Close;
}
