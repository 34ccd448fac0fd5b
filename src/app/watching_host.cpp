// The watching host. A recording holds no times, only how many times the game found the
// keyboard empty before each key; each of those empty polls is given the pause the window's
// own wait for input gives it (a tenth of a second), so a watched play goes at about the pace
// it was played, and the game's own animations run on the game's clock, scaled by the speed.
#include "app/watching_host.h"

#include <utility>

#include "platform/keyboard.h"

namespace {

constexpr int64_t kEmptyPollPause = 100'000'000;  // as the window host's longest input wait
// A player who left the game waiting a long while is not waited for as long.
constexpr int kLongestPausedPolls = 30;

}  // namespace

WatchingHost::Control WatchingHost::ControlOf(const std::string& key) {
  if (key == " ") return Control::Pause;
  if (key == "+" || key == "=") return Control::Faster;
  if (key == "-") return Control::Slower;
  return Control::TakeOver;
}

WatchingHost::WatchingHost(Host& real, const std::vector<ScriptBatch>& batches,
                           std::function<void()> ranOut)
    : real_(real), ranOut_(std::move(ranOut)) {
  for (const ScriptBatch& batch : batches) {
    int idle = 0;
    for (const std::string& token : batch) {
      if (const auto count = IdleCount(token)) idle = *count;
      if (auto key = KeyForToken(token)) {
        keys_.push_back(std::move(*key));
        idleBefore_.push_back(idle);
        idle = 0;  // a line's further keys come at the polls straight after
      }
    }
  }
  realBase_ = real_.NowNanos();
  gameBase_ = realBase_;
}

void WatchingHost::SetSpeed(int speed) {
  const int64_t now = NowNanos();
  speed_ = speed >= 4 ? 4 : speed >= 2 ? 2 : 1;
  realBase_ = real_.NowNanos();
  gameBase_ = now;
}

void WatchingHost::TakeOver() {
  if (!watching_) return;
  SetSpeed(1);
  watching_ = false;
  paused_ = false;
}

int64_t WatchingHost::NowNanos() { return gameBase_ + (real_.NowNanos() - realBase_) * speed_; }

void WatchingHost::SleepUntil(int64_t nanos) {
  real_.SleepUntil(realBase_ + (nanos - gameBase_ + speed_ - 1) / speed_);
  TakePlayerKeys();
}

void WatchingHost::PumpEvents() {
  real_.PumpEvents();
  TakePlayerKeys();
}

void WatchingHost::WaitForInput() {
  if (!watching_) return real_.WaitForInput();
  HoldWhilePaused();
  if (watching_) NextKeyOrPause();
}

void WatchingHost::NextKeyOrPause() {
  if (next_ == keys_.size()) {
    watching_ = false;
    SetSpeed(1);
    if (ranOut_) ranOut_();
    return real_.WaitForInput();
  }
  if (idleDone_ < idleBefore_[next_]) {
    // An empty poll: the game's pace for it, then the game finds the keyboard empty again.
    if (idleDone_ < kLongestPausedPolls) SleepUntil(NowNanos() + kEmptyPollPause);
    ++idleDone_;
    return;
  }
  Present();
  TakePlayerKeys();
  HoldWhilePaused();
  if (!watching_) return;
  idleDone_ = 0;
  QueueKey(keys_[next_++]);
}

void WatchingHost::HoldWhilePaused() {
  // The poll is held until the play resumes: an empty poll more than the play recorded would
  // let a game loop that works between polls (the typed text) run ahead of its keys.
  while (watching_ && paused_) {
    real_.WaitForInput();
    TakePlayerKeys();
  }
}

void WatchingHost::TakePlayerKeys() {
  while (watching_ && KeyWaiting()) {
    switch (ControlOf(FrontKey())) {
      case Control::Pause: paused_ = !paused_; break;
      case Control::Faster: SetSpeed(speed_ * 2); break;
      case Control::Slower: SetSpeed(speed_ / 2); break;
      case Control::TakeOver: TakeOver(); return;
    }
    DropFrontKey();
  }
}
