// The host without a window: a virtual clock that pauses and retraces advance (nothing really
// sleeps), no picture shown, and keys supplied by whoever drives it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/host.h"

class HeadlessHost : public Host {
 public:
  // `onEmptyQueue` runs whenever the game polls the keyboard and no key is waiting; it may queue
  // keys (QueueKey) or end the run by throwing ProgramExit.
  explicit HeadlessHost(std::function<void()> onEmptyQueue);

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

  // Hears every announcement with the virtual time it was made at; none by default.
  using AnnouncementListener =
      std::function<void(int64_t nanos, std::string_view text, AnnounceKind kind)>;
  void ListenToAnnouncements(AnnouncementListener listener) { listener_ = std::move(listener); }

  // `onShow` runs wherever a host with a screen would show the display (a present, a sleep, a
  // wait for input), before the virtual clock moves on: what it sees lasts from NowNanos().
  void SetShowHook(std::function<void()> onShow) { onShow_ = std::move(onShow); }

  int BellCount() const { return bells_; }
  const std::string& ConsoleText() const { return console_; }

 private:
  void Show() {
    if (onShow_) onShow_();
  }

  std::function<void()> onEmptyQueue_;
  std::function<void()> onShow_;
  AnnouncementListener listener_;
  int64_t now_ = 0;
  int bells_ = 0;
  std::string console_;
};
