// The window host's input and terminal: window events and key presses from SDL, keys typed in
// the terminal while the start-up console is shown, and the console text itself.
#include <SDL.h>
#include <poll.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/keys.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_keys.h"

namespace {

constexpr int64_t kMillisecond = 1'000'000;
constexpr int64_t kLongestBlock = 100 * kMillisecond;  // before the waits look again
constexpr int64_t kPadPoll = 10 * kMillisecond;        // between looks while a pad is open

// Terminal input without echo or line buffering while a key is awaited there.
class RawTerminal {
 public:
  RawTerminal() {
    if (tcgetattr(0, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(0, TCSANOW, &raw) == 0;
  }
  ~RawTerminal() {
    if (active_) tcsetattr(0, TCSANOW, &saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

}  // namespace

void SdlHost::Block(int64_t nanos, bool watchTerminal) {
  const int64_t millis = std::min(nanos, kLongestBlock) / kMillisecond;
  if (watchTerminal) {
    RawTerminal raw;
    pollfd input{0, POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(std::max<int64_t>(millis, 1))) > 0) ReadTerminalKeys();
  } else if (!pads_.empty()) {
    // With a pad open SDL's event wait polls the pads every millisecond; polling them at 100 Hz
    // here instead answers a button within 10 ms for a tenth of the wake-ups.
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(nanos, kPadPoll)));
  } else if (videoReady_ && millis >= 2) {
    // Wake a millisecond early; the last stretch is slept precisely below on the next pass.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(millis - 1));
  } else {
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(nanos, kLongestBlock)));
  }
}

void SdlHost::ReadTerminalKeys() {
  char bytes[64];
  const ssize_t count = read(0, bytes, sizeof bytes);
  if (count <= 0) {
    // End of input still ends a wait for a key press, once.
    terminalOpen_ = false;
    QueueKey(kEnterKey);
    keyQueued_ = true;
    return;
  }
  for (ssize_t i = 0; i < count; ++i) {
    QueueKey(std::string(1, bytes[i] == '\n' ? '\r' : bytes[i]));
  }
  keyQueued_ = true;
}

void SdlHost::TakeEvents() {
  CheckInterrupt();
  if (!videoReady_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  QueueDueRepeat();
  ReleaseFinishedTone();
  CheckInterrupt();
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramExit{0};
    case SDL_KEYDOWN:
      HandleKey(event.key);
      break;
    case SDL_KEYUP:
      repeat_.Release(event.key.keysym.scancode);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      HandlePadEvent(event);
      break;
    case SDL_WINDOWEVENT:
      // Keys let go in another window never come up here.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) repeat_.Clear();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        mustRedraw_ = true;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures went with the device; they are made again at the next present.
      DropTextures();
      mustRedraw_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      mustRedraw_ = true;
      break;
    default:
      break;
  }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key) {
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (alt && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)) {
    if (!key.repeat) ToggleFullscreen();
    return;
  }
  // F12 is the window's screenshot key; the game never sees it.
  if (key.keysym.scancode == SDL_SCANCODE_F12) {
    if (!key.repeat) TakeScreenshot();
    return;
  }
  std::string text = KeyString(key.keysym);
  if (text.empty()) return;
  // A held direction repeats at the host's own pace, not the desktop's.
  if (RepeatsWhenHeld(text) && key.repeat) return;
  PressKey(key.keysym.scancode, text);
}

void SdlHost::WriteConsole(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Only a terminal is cleared (cursor home, then erase the screen); output into a file or a pipe
// keeps everything written to it.
void SdlHost::ClearConsole() {
  if (!isatty(STDOUT_FILENO)) return;
  WriteConsole("\x1b[H\x1b[2J");
}

bool SdlHost::InteractiveConsole() { return isatty(0) && isatty(1); }
