// The one interface between the runtime services and the machine. Each host lives in a folder
// of its own below this one: the SDL2 window (sdl/), the browser page (web/) and none at all
// (headless/). Nothing above src/platform/ talks to a host directly. What the hosts share beyond
// this interface (what is shown, the picture's shape, the key repeat, PNG writing) is in kit/.
#pragma once

#include <cstdint>
#include <string_view>

// How an announcement relates to the ones before it: most text queues after what came before, but
// the item under a cursor that just moved replaces the previous item's name, which is stale.
enum class AnnounceKind { kText, kCursorItem };

class Host {
 public:
  virtual ~Host() = default;

  // Monotonic time in nanoseconds since the host started (virtual time in the headless host).
  virtual int64_t NowNanos() = 0;
  // Shows the display as it stands, then sleeps until the monotonic clock reaches `nanos`,
  // handling window events meanwhile. Never busy-waits.
  virtual void SleepUntil(int64_t nanos) = 0;
  // Called when the game polls the keyboard and finds the queue empty: shows the display, then
  // waits (blocking, briefly) for input and queues any key that arrives with QueueKey().
  virtual void WaitForInput() = 0;
  // Takes in whatever input events are pending, without waiting (keys go to QueueKey()).
  virtual void PumpEvents() = 0;
  // Shows the display as it stands now (mode, pixels, palette).
  virtual void Present() = 0;
  // Sounds the bell once.
  virtual void Bell() = 0;
  // Writes text to the start-up console (the terminal's standard output).
  virtual void WriteConsole(std::string_view text) = 0;
  // Clears the start-up console: a terminal is wiped, a console kept as a log forgets it.
  virtual void ClearConsole() = 0;
  // True when standard input and output are both an interactive terminal.
  virtual bool InteractiveConsole() = 0;
  // Receives the interface's text as the player reads it, one line of UTF-8 (platform/announce.h).
  // A host without a listener ignores it; one with a listener must not present, sleep or change
  // the clock here.
  virtual void Announce(std::string_view text, AnnounceKind kind) {
    (void)text;
    (void)kind;
  }
};

// Installs the host that the runtime services use; the caller keeps ownership.
void SetHost(Host* host);
Host& CurrentHost();
