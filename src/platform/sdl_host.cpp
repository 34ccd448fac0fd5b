// The window host's life and its waits: starting SDL and the window, the monotonic clock,
// sleeping and waiting for keys without spinning, Ctrl+C and the window's loss ending the game.
// The picture is in sdl_video.cpp, events and the terminal in sdl_input.cpp, the bell in
// sdl_bell.cpp.
#include "platform/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/error_line.h"
#include "platform/sdl_desktop.h"
#include "platform/sdl_window_loss.h"

namespace {

constexpr int64_t kInputWait = 100'000'000;  // longest wait for a key before looking again

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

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

SdlHost::SdlHost(SdlVideoOptions options) : options_(options), startTicks_(SteadyNanos()) {
  // Ctrl+C in the terminal ends the program from the next wait, through the game's normal exit.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SdlHost::~SdlHost() {
  // A window destroyed from outside cannot be taken down again without SDL handing the refusal
  // back to Xlib's default handler as it shuts down; the process is ending, so leave it be.
  if (WindowGone()) return;
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  CloseGamepads();
  DestroyVideo();
  SDL_Quit();
}

void SdlHost::OpenWindow() {
  InstallWindowLossHandler();
  NameWindowForDesktop();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) NoDisplay(SDL_GetError());
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    NoDisplay(WindowSystemErrors().c_str());
  }
  if (!CreateWindow()) NoDisplay(SDL_GetError());
  WatchForWindowLoss(window_);
  OpenGamepads();
  videoReady_ = true;
  Render();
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
  ShowIfDue();
}

void SdlHost::WaitUntil(int64_t deadline, bool untilKey) {
  keyQueued_ = false;
  const bool watchTerminal = untilKey && terminalOpen_ &&
                             (!videoReady_ || ActiveMode() == DisplayMode::Console) &&
                             InteractiveConsole();
  for (;;) {
    TakeEvents();
    if (untilKey && keyQueued_) return;
    ShowIfDue();
    const int64_t now = NowNanos();
    if (now >= deadline) return;
    int64_t wake = deadline;
    if (presentDue_) wake = std::min(wake, lastPresent_ + refreshNanos_);
    wake = std::min(wake, repeat_.NextDue());  // a held direction's next repeat
    Block(std::max<int64_t>(wake - now, 0), watchTerminal);
  }
}

void SdlHost::CheckInterrupt() {
  if (interrupted || WindowGone()) throw ProgramExit{0};
}
