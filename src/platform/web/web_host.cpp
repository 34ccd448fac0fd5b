// The browser host. The game's waits yield to the browser through ASYNCIFY: a sleep returns to
// the page's event loop and resumes from a timer, a key poll that finds nothing resumes at the
// next key press (or a held direction's next repeat). The canvas is drawn from an animation frame,
// at most once a refresh, and only when the picture or the palette has changed since it was last
// drawn.
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/keyboard.h"
#include "platform/kit/screen_colour.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_pad.h"

namespace {

WebHost* activeHost = nullptr;
BrowserPads pads;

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
  // Browsers allow sound only after a user gesture: the first press makes the audio context,
  // which stays suspended (costing nothing) except while a bell sounds.
  host.allowSound = () => {
    if (host.audio || !window.AudioContext) return;
    host.audio = new AudioContext();
    host.audio.suspend();
  };
  window.addEventListener('keydown', (event) => {
    // Once the game has ended the keys are the page's again (Enter plays again).
    if (host.ended) return;
    host.allowSound();
    stringToUTF8(event.key, key, 32);
    stringToUTF8(event.code, code, 32);
    const use = _WebKeyDown(event.shiftKey, event.ctrlKey, event.altKey, event.metaKey,
                            event.repeat, host.keySource(event.code));
    if (use & 2) event.preventDefault();
    if ((use & 1) && host.wake) host.wake();
  });
  // A held direction repeats at the host's own pace; letting go ends it.
  window.addEventListener('keyup', (event) => _WebRelease(host.keySource(event.code)));
  window.addEventListener('blur', () => _WebRelease(-1));
  const keySources = new Map();
  host.keySource = (code) => {
    if (!keySources.has(code)) keySources.set(code, keySources.size + 1);
    return keySources.get(code);
  };
  // The page's buttons and pads call these; a press wakes a game waiting for a key.
  host.control = (source, control, down) => {
    if (host.ended) return;
    if (down) host.allowSound();
    if (_WebControl(source, control, down) && host.wake) host.wake();
  };
  host.padState = (pad, buttons, x, y) => {
    if (host.ended) return;
    if (_WebPadState(pad, buttons, x, y) && host.wake) host.wake();
  };
  host.padGone = (pad) => _WebPadGone(pad);
  if (Module.onHostReady) Module.onHostReady(host);
});

EM_ASYNC_JS(void, JsSleep, (double millis), {
  await new Promise((resolve) => setTimeout(resolve, millis));
});

// Sleeps until a key arrives, or for `millis` at most when it is not negative: an idle page sets
// no timer at all.
EM_ASYNC_JS(void, JsWaitForKey, (double millis), {
  const host = Module.glimmer;
  host.polls++;
  host.waiting = true;
  await new Promise((resolve) => {
    const timer = millis >= 0 ? setTimeout(resolve, millis) : 0;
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

// The picture goes on the page's picture canvas at its own size; the page scales it onto the
// screen it shows. The canvas's context and the image over the host's pixels are kept from one
// picture to the next, made again when the pixels move or the memory grows.
EM_JS(void, JsPutPixels, (const uint32_t* pixels, int width, int height), {
  const host = Module.glimmer;
  let shown = host.shown;
  if (!shown || shown.pixels !== pixels || shown.image.width !== width ||
      shown.image.height !== height || shown.image.data.buffer !== HEAPU8.buffer) {
    const canvas = document.getElementById('picture');
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    shown = host.shown = {
      pixels, canvas, context: canvas.getContext('2d'), image: new ImageData(bytes, width, height),
    };
  }
  shown.context.putImageData(shown.image, 0, 0);
  host.framesShown++;
  if (Module.onPicture) Module.onPicture(shown.canvas);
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
  const host = Module.glimmer;
  const audio = host.audio;
  if (!audio) return;
  // 100 ms of an 800 Hz square wave, as the window build sounds it; the context runs only while
  // a bell sounds, since a running one renders silence all the time.
  clearTimeout(host.quiet);
  audio.resume().then(() => {
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    level.gain.value = 0.1;
    tone.connect(level).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.1);
    host.bells = (host.bells || 0) + 1;
    clearTimeout(host.quiet);
    host.quiet = setTimeout(() => audio.suspend(), 250);
  });
});

// The page's speech section takes the text (`cursor`: it replaces the last cursor item).
EM_JS(void, JsAnnounce, (const char* text, int length, int cursor), {
  if (Module.onAnnounce) Module.onAnnounce(UTF8ToString(text, length), cursor !== 0);
});

EM_JS(void, JsGameEnded, (int status, const char* hash), {
  Module.glimmer.ended = true;
  if (Module.onGameEnd) Module.onGameEnd(status, UTF8ToString(hash));
});
// clang-format on

// Called by the page: bit 0 set when a key was queued, bit 1 when the page should keep the
// browser from acting on the press.
// A held direction's browser repeats are dropped: the host repeats it at the window's pace.
extern "C" EMSCRIPTEN_KEEPALIVE int WebKeyDown(int shift, int ctrl, int alt, int meta, int repeat,
                                               int source) {
  const BrowserKey press{pressedKey, pressedCode, shift != 0, ctrl != 0, alt != 0, meta != 0};
  std::string text = BrowserKeyString(press);
  if (text.empty()) return 0;
  const int keep = BrowserKeepsKey(press) ? 0 : 2;
  if (repeat && IsDirectionKey(text)) return keep;
  if (activeHost) activeHost->Press(source, std::move(text));
  return 1 | keep;
}

// A key, page button or pad control came up (-1: all of them, as when the page loses focus).
extern "C" EMSCRIPTEN_KEEPALIVE void WebRelease(int source) {
  if (activeHost) activeHost->Release(source);
}

// One of the page's buttons (a PageControl) went down or came up on `source`; 1 when a key was
// queued.
extern "C" EMSCRIPTEN_KEEPALIVE int WebControl(int source, int control, int down) {
  if (!activeHost) return 0;
  if (!down) {
    activeHost->Release(source);
    return 0;
  }
  std::string key = PageControlKey(control);
  if (key.empty()) return 0;
  activeHost->Press(source, std::move(key));
  return 1;
}

namespace {
int ApplyPadChanges(const std::vector<PadChange>& changes) {
  int queued = 0;
  for (const PadChange& change : changes) {
    if (!activeHost) break;
    if (change.down) {
      activeHost->Press(change.source, change.key);
      queued = 1;
    } else {
      activeHost->Release(change.source);
    }
  }
  return queued;
}
}  // namespace

// The page's poll of pad `pad`: the standard mapping's buttons held (bit i for button i) and the
// left stick; 1 when a key was queued.
extern "C" EMSCRIPTEN_KEEPALIVE int WebPadState(int pad, uint32_t buttons, double x, double y) {
  return ApplyPadChanges(pads.Update(pad, buttons, x, y));
}

extern "C" EMSCRIPTEN_KEEPALIVE void WebPadGone(int pad) { ApplyPadChanges(pads.Remove(pad)); }

// The play so far as a replay script, for the page's "Save this play" link; empty when the
// program records none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebRecording() {
  return activeHost && activeHost->Recording() ? activeHost->Recording()->c_str() : "";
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
  // Only a held direction's next repeat wakes the wait without a key.
  double millis = -1;
  if (const int64_t due = repeat_.NextDue(); due != KeyRepeat::kNever) {
    millis = std::max(std::ceil(static_cast<double>(due - NowNanos()) / 1e6), 0.0);
  }
  JsWaitForKey(millis);
  QueueDueRepeat();
}

// Key presses reach the queue from the page's own handlers while the game sleeps; a held
// direction's repeat is queued when it is due.
void WebHost::PumpEvents() { QueueDueRepeat(); }

void WebHost::Press(int source, std::string key) {
  if (IsDirectionKey(key)) repeat_.Press(source, key, NowNanos());
  QueueKey(std::move(key));
}

void WebHost::Release(int source) {
  if (source < 0) {
    repeat_.Clear();
  } else {
    repeat_.Release(source);
  }
}

void WebHost::QueueDueRepeat() {
  if (std::optional<std::string> key = repeat_.Due(NowNanos())) QueueKey(std::move(*key));
}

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

void WebHost::ShowEnd(int status, uint64_t frameHash) {
  ShowFrame();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(frameHash));
  JsGameEnded(status, hex);
}

void WebHost::Bell() { JsBell(); }

void WebHost::WriteConsole(std::string_view text) {
  JsWriteConsole(text.data(), static_cast<int>(text.size()));
}

// The page's console is wiped as a terminal's screen would be.
void WebHost::ClearConsole() { JsClearConsole(); }

// The page is no terminal: a fatal report is shown without waiting for a key.
bool WebHost::InteractiveConsole() { return false; }

void WebHost::Announce(std::string_view text, AnnounceKind kind) {
  JsAnnounce(text.data(), static_cast<int>(text.size()), kind == AnnounceKind::kCursorItem);
}
