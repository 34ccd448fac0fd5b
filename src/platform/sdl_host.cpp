// The SDL2 window host. The 320x200 graphics mode and the 640x350 message mode are both shown
// at 4:3 (the shape of the monitors they were made for): the picture is first enlarged by whole
// factors with nearest filtering, so every pixel stays a crisp block, and only that enlargement
// is smoothed onto the letterboxed window area.
#include "platform/sdl_host.h"

#include "platform/sdl_keys.h"

#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

// Xlib names its screen type Screen, as the game names its picture; Xlib's declarations live in
// a namespace of their own here, and SDL's window-system header sees the few it needs.
namespace xlib {
#include <X11/Xlib.h>
}  // namespace xlib
using xlib::Display;
using xlib::Window;
using xlib::XErrorEvent;
using xlib::XErrorHandler;
using xlib::XEvent;
#include <SDL_syswm.h>

namespace {

constexpr int64_t kMillisecond = 1'000'000;
constexpr int64_t kInputWait = 100 * kMillisecond;  // longest block before re-checking
constexpr int kMaxPrescale = 8;

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

// ---- the window destroyed from outside ----
// Another X client may destroy the window outright instead of asking it to close. Xlib's default
// handler would then end the program with status 1 at the next request that names the window;
// instead that counts as closing the window, and the requests still in flight are ignored.
bool windowGone = false;
Window watchedWindow = 0;
XErrorHandler previousXHandler = nullptr;

extern "C" int OnXError(Display* display, XErrorEvent* error) {
  const bool aboutWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (aboutWindow && error->resourceid == watchedWindow) windowGone = true;
  if (windowGone) return 0;
  return previousXHandler ? previousXHandler(display, error) : 0;
}

void WatchForWindowLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL has loaded Xlib already; its handler setter is looked up there rather than linked.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  using SetHandler = XErrorHandler (*)(XErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"))) {
    watchedWindow = info.info.x11.window;
    previousXHandler = set(OnXError);
  }
  dlclose(xlib);
}

int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

uint32_t ToArgb(const Rgb& c) {
  return 0xFF000000u | (uint32_t{Widen6To8(c.r)} << 16) | (uint32_t{Widen6To8(c.g)} << 8) |
         Widen6To8(c.b);
}

// The largest whole multiple of 320x240 that fits the desktop, at most three times.
void DefaultWindowSize(int& width, int& height) {
  int factor = 3;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    factor = std::clamp(std::min(usable.w / 320, usable.h / 240), 1, 3);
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

// SDL falls back to a driver that draws into memory when no display can be reached; the player
// would see nothing, so that counts as no display unless it was asked for by name.
bool ShowsNothing(const char* driver) {
  const std::string_view name = driver ? driver : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (requested && name == requested) return false;
  return name.empty() || name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

SdlHost::SdlHost() : startTicks_(SteadyNanos()) {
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
  if (windowGone) return;
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (source_) SDL_DestroyTexture(source_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlHost::OpenWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) FatalError(5);
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) FatalError(5);
  int width = 0, height = 0;
  DefaultWindowSize(width, height);
  window_ = SDL_CreateWindow("Glimmerbrand", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_RESIZABLE);
  if (!window_) FatalError(5);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) FatalError(5);
  SDL_SetWindowMinimumSize(window_, 320, 240);
  WatchForWindowLoss(window_);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshNanos_ = 1'000'000'000 / mode.refresh_rate;
  }
  videoReady_ = true;
  Render();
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
    Block(std::max<int64_t>(wake - now, 0), watchTerminal);
  }
}

void SdlHost::Block(int64_t nanos, bool watchTerminal) {
  const int64_t millis = std::min(nanos, kInputWait) / kMillisecond;
  if (watchTerminal) {
    RawTerminal raw;
    pollfd input{0, POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(std::max<int64_t>(millis, 1))) > 0) ReadTerminalKeys();
  } else if (videoReady_ && millis >= 2) {
    // Wake a millisecond early; the last stretch is slept precisely below on the next pass.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(millis - 1));
  } else {
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(nanos, kInputWait)));
  }
}

void SdlHost::ReadTerminalKeys() {
  char bytes[64];
  const ssize_t count = read(0, bytes, sizeof bytes);
  if (count <= 0) {
    // End of input still ends a wait for a key press, once.
    terminalOpen_ = false;
    QueueKey("\r");
    keyQueued_ = true;
    return;
  }
  for (ssize_t i = 0; i < count; ++i) {
    QueueKey(std::string(1, bytes[i] == '\n' ? '\r' : bytes[i]));
  }
  keyQueued_ = true;
}

void SdlHost::CheckInterrupt() {
  if (interrupted || windowGone) throw ProgramExit{0};
}

void SdlHost::TakeEvents() {
  CheckInterrupt();
  if (!videoReady_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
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
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        mustRedraw_ = true;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures went with the device; they are made again at the next present.
      source_ = prescaled_ = nullptr;
      sourceWidth_ = prescaledWidth_ = 0;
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
  std::string text = KeyString(key.keysym);
  if (text.empty()) return;
  QueueKey(std::move(text));
  keyQueued_ = true;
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
  const SDL_Rect box = LetterBox(outWidth, outHeight);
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

void SdlHost::Bell() {
  if (audioDevice_ == 0 && !audioFailed_) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    audioFailed_ = audioDevice_ == 0;
  }
  if (audioDevice_ == 0) {
    WriteConsole("\a");
    return;
  }
  // 100 ms of an 800 Hz square wave, then 100 ms of silence so that the device is only closed
  // once the tone has left it.
  constexpr int kRate = 44100, kTone = kRate / 10, kHalfPeriod = kRate / 1600;
  std::vector<int16_t> samples(2 * kTone, 0);
  for (int i = 0; i < kTone; ++i) samples[i] = (i / kHalfPeriod) % 2 ? -4000 : 4000;
  SDL_QueueAudio(audioDevice_, samples.data(),
                 static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlHost::ReleaseFinishedTone() {
  // An open device keeps a mixing thread awake; close it as soon as its tone has played.
  if (audioDevice_ != 0 && SDL_GetQueuedAudioSize(audioDevice_) == 0) {
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
  }
}

void SdlHost::WriteConsole(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool SdlHost::InteractiveConsole() { return isatty(0) && isatty(1); }
