// The browser host. The game's waits yield to the browser through ASYNCIFY: a sleep returns to
// the page's event loop and resumes from a timer, a key poll that finds nothing resumes at the
// next key press. The canvas is drawn from an animation frame, at most once a refresh, and only
// when the picture or the palette has changed since it was last drawn.
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/screen_colour.h"
#include "platform/web/web_keys.h"

namespace {

// A key poll that finds nothing sleeps until a key arrives, or this long at most.
constexpr double kInputWaitMillis = 500;

WebHost* activeHost = nullptr;

// The two texts of the key press being handed over; the page writes them before WebKeyDown.
char pressedKey[32];
char pressedCode[32];

}  // namespace

// ---- the page side ----

// The JavaScript bodies are the page's own code, not C++: the formatter leaves them be.
// clang-format off
// The host's state on the page, shared by the functions below and read by the page and its tests:
// `waiting` while a key poll sleeps, `polls` counts the polls that found nothing, `framePending`
// while a drawing waits for its animation frame, `framesShown` counts drawings.
EM_JS(void, JsStartHost, (char* key, char* code), {
  const host = Module.glimmer = {
    waiting: false, polls: 0, framePending: false, framesShown: 0, wake: null, audio: null,
  };
  window.addEventListener('keydown', (event) => {
    // The first key press may start sound: browsers allow audio only after a user gesture.
    if (!host.audio && window.AudioContext) host.audio = new AudioContext();
    if (host.audio && host.audio.state === 'suspended') host.audio.resume();
    stringToUTF8(event.key, key, 32);
    stringToUTF8(event.code, code, 32);
    const use = _WebKeyDown(event.shiftKey, event.ctrlKey, event.altKey, event.metaKey);
    if (use & 2) event.preventDefault();
    if ((use & 1) && host.wake) host.wake();
  });
});

EM_ASYNC_JS(void, JsSleep, (double millis), {
  await new Promise((resolve) => setTimeout(resolve, millis));
});

EM_ASYNC_JS(void, JsWaitForKey, (double millis), {
  const host = Module.glimmer;
  host.polls++;
  host.waiting = true;
  await new Promise((resolve) => {
    const timer = setTimeout(resolve, millis);
    host.wake = () => { clearTimeout(timer); resolve(); };
  });
  host.wake = null;
  host.waiting = false;
});

EM_JS(void, JsRequestFrame, (), {
  const host = Module.glimmer;
  if (host.framePending) return;
  host.framePending = true;
  requestAnimationFrame(() => {
    host.framePending = false;
    _WebShowFrame();
  });
});

EM_JS(void, JsPutPixels, (const uint32_t* pixels, int width, int height), {
  const canvas = document.getElementById('screen');
  if (!canvas) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
  Module.glimmer.framesShown++;
});

EM_JS(void, JsShowMode, (int graphics), {
  document.body.classList.toggle('console', !graphics);
});

EM_JS(void, JsWriteConsole, (const char* text, int length), {
  const console = document.getElementById('console');
  if (console) console.append(UTF8ToString(text, length));
});

EM_JS(void, JsClearConsole, (), {
  const console = document.getElementById('console');
  if (console) console.replaceChildren();
});

EM_JS(void, JsBell, (), {
  const audio = Module.glimmer.audio;
  if (!audio || audio.state !== 'running') return;
  // 100 ms of an 800 Hz square wave, as the window build sounds it.
  const tone = audio.createOscillator();
  const level = audio.createGain();
  tone.type = 'square';
  tone.frequency.value = 800;
  level.gain.value = 0.1;
  tone.connect(level).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + 0.1);
});

EM_JS(void, JsGameEnded, (int status), {
  if (Module.onGameEnd) Module.onGameEnd(status);
});
// clang-format on

// Called by the page: bit 0 set when a key was queued, bit 1 when the page should keep the
// browser from acting on the press.
extern "C" EMSCRIPTEN_KEEPALIVE int WebKeyDown(int shift, int ctrl, int alt, int meta) {
  const BrowserKey press{pressedKey, pressedCode, shift != 0, ctrl != 0, alt != 0, meta != 0};
  std::string text = BrowserKeyString(press);
  int use = 0;
  if (!text.empty()) {
    QueueKey(std::move(text));
    use |= 1;
    if (!BrowserKeepsKey(press)) use |= 2;
  }
  return use;
}

extern "C" EMSCRIPTEN_KEEPALIVE void WebShowFrame() {
  if (activeHost) activeHost->ShowFrame();
}

// The palette of the picture the canvas shows, 256 entries of red, green and blue (6 bits each),
// for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* WebShownPalette() {
  static std::array<uint8_t, 256 * 3> entries;
  if (!activeHost) return entries.data();
  const DisplayPalette& palette = activeHost->ShownPalette();
  for (size_t i = 0; i < palette.size(); ++i) {
    entries[i * 3] = palette[i].r;
    entries[i * 3 + 1] = palette[i].g;
    entries[i * 3 + 2] = palette[i].b;
  }
  return entries.data();
}

// ---- the host ----

WebHost::WebHost() : startMillis_(emscripten_get_now()) {
  activeHost = this;
  JsStartHost(pressedKey, pressedCode);
}

int64_t WebHost::NowNanos() {
  return static_cast<int64_t>(std::llround((emscripten_get_now() - startMillis_) * 1e6));
}

void WebHost::SleepUntil(int64_t nanos) {
  Present();
  // A timer may fire a little early on a coarse clock: sleep again for what is left.
  for (int64_t now = NowNanos(); now < nanos; now = NowNanos()) {
    JsSleep(std::ceil(static_cast<double>(nanos - now) / 1e6));
  }
}

void WebHost::WaitForInput() {
  Present();
  JsWaitForKey(kInputWaitMillis);
}

// Key presses reach the queue from the page's own handler while the game sleeps.
void WebHost::PumpEvents() {}

void WebHost::Present() {
  if (shown_.Differs()) JsRequestFrame();
}

void WebHost::ShowFrame() {
  const DisplayMode mode = ActiveMode();
  if (mode != shown_.Mode()) JsShowMode(mode != DisplayMode::Console);
  const ActivePicture picture = PictureOfActiveMode();
  shown_.Take(picture, true);
  if (mode == DisplayMode::Console) return;
  std::array<uint32_t, 256> colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = PackRgbaBytes(shown_.Palette()[i]);
  const std::vector<uint8_t>& pixels = shown_.Pixels();
  rgba_.resize(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) rgba_[i] = colours[pixels[i] & picture.mask];
  JsPutPixels(rgba_.data(), picture.width, picture.height);
}

void WebHost::ShowEnd(int status) {
  ShowFrame();
  JsGameEnded(status);
}

void WebHost::Bell() { JsBell(); }

void WebHost::WriteConsole(std::string_view text) {
  JsWriteConsole(text.data(), static_cast<int>(text.size()));
}

// The page's console is wiped as a terminal's screen would be.
void WebHost::ClearConsole() { JsClearConsole(); }

// The page is no terminal: a fatal report is shown without waiting for a key.
bool WebHost::InteractiveConsole() { return false; }
