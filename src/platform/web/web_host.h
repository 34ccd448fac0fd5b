// The browser host: shows the display on the page's canvas, takes key presses from the page,
// sleeps by yielding to the browser, and sounds the bell through Web Audio. Emscripten itself
// stays inside web_host.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_types.h"
#include "platform/host.h"
#include "platform/kit/key_repeat.h"
#include "platform/kit/shown_picture.h"

class WebHost : public Host {
 public:
  // Starts listening for the page's key presses. One host a page.
  WebHost();

  int64_t NowNanos() override;
  void SleepUntil(int64_t nanos) override;
  void WaitForInput() override;
  void PumpEvents() override;
  void Present() override;
  void Bell() override;
  void WriteConsole(std::string_view text) override;
  void ClearConsole() override;
  bool InteractiveConsole() override;
  // Hands the announcement to the page, which puts it in its live region for screen readers.
  void Announce(std::string_view text, AnnounceKind kind) override;

  // Puts the active picture on the canvas now, through the palette; the page calls it at most
  // once an animation frame, and only after Present found a change.
  void ShowFrame();
  // Tells the page the game has ended with `status` and the display's `frameHash`; it shows the
  // console, the hash, and how to play again.
  void ShowEnd(int status, uint64_t frameHash);
  // A key from the page (a key press, a button, a pad) on `source`; a direction repeats while
  // the source is held, as in the window: first after 200 ms, then every display frame.
  void Press(int source, std::string key);
  // `source` came up (-1: everything held).
  void Release(int source);
  // The play so far as a replay script, which the page's "Save this play" link offers; the
  // program keeps `script` up to date, the host only hands it to the page.
  void OfferRecording(const std::string* script) { recording_ = script; }
  const std::string* Recording() const { return recording_; }
  // The palette of the picture on the canvas.
  const DisplayPalette& ShownPalette() const { return shown_.Palette(); }

 private:
  void QueueDueRepeat();

  double startMillis_ = 0;
  // What the canvas shows now, so a present that would change nothing costs no drawing.
  ShownPicture shown_;
  std::vector<uint32_t> rgba_;  // the picture as the canvas takes it
  KeyRepeat repeat_;
  const std::string* recording_ = nullptr;
};
