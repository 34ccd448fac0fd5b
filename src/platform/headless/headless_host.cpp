// The host without a window: time is virtual and moves only when the game sleeps on it, so every
// pause and retrace wait is exact and costs no real time.
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <utility>

HeadlessHost::HeadlessHost(std::function<void()> onEmptyQueue)
    : onEmptyQueue_(std::move(onEmptyQueue)) {}

int64_t HeadlessHost::NowNanos() { return now_; }

void HeadlessHost::SleepUntil(int64_t nanos) {
  Show();
  now_ = std::max(now_, nanos);
}

void HeadlessHost::WaitForInput() {
  Show();
  if (onEmptyQueue_) onEmptyQueue_();
}

// Nothing is shown but to the show hook, and no event arrives except through the hook.
void HeadlessHost::PumpEvents() {}
void HeadlessHost::Present() { Show(); }

void HeadlessHost::Bell() { ++bells_; }

void HeadlessHost::WriteConsole(std::string_view text) { console_.append(text); }

void HeadlessHost::ClearConsole() { console_.clear(); }

bool HeadlessHost::InteractiveConsole() { return false; }

void HeadlessHost::Announce(std::string_view text, AnnounceKind kind) {
  if (listener_) listener_(now_, text, kind);
}
