// The hosts' own repeat for held direction keys (arrow keys, d-pad, stick, the page's buttons):
// the first repeat after a short fixed delay, then at a steady rate, whatever the desktop's
// repeat is set to. Times are the host's monotonic nanoseconds, passed in, so this is tested
// without a clock.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

class KeyRepeat {
 public:
  // 200 ms: long enough that a tap never walks twice (a quick press lasts about 100 ms), short
  // enough that holding a direction walks on at once. Then one key each 1/60 s: a step slides
  // for 8 frames at 70 Hz (114 ms) and the game drops the keys that arrive meanwhile, so the
  // rate only sets the pause between two steps, at most one refresh (at 1/30 s every step would
  // wait 19 ms for the next repeat, walking 7.5 cells a second instead of 8.6).
  static constexpr int64_t kDelay = 200'000'000;
  static constexpr int64_t kInterval = 1'000'000'000 / 60;
  static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

  // A direction went down on `source` (a keyboard scan code, or a pad's direction): it repeats
  // from now on, in place of whatever repeated before (the last pressed key repeats, as on a
  // desktop).
  void Press(int source, std::string key, int64_t now) {
    source_ = source;
    key_ = std::move(key);
    due_ = now + kDelay;
  }
  // `source` came up: its repeat stops (a still-held earlier key does not take over).
  void Release(int source) {
    if (source == source_) Clear();
  }
  void Clear() {
    source_ = kNone;
    due_ = kNever;
  }
  // The repeated key when one is due by `now`. After a long busy stretch only one comes, and the
  // next is an interval later: a held key never piles up.
  std::optional<std::string> Due(int64_t now) {
    if (now < due_) return std::nullopt;
    due_ = now + kInterval;
    return key_;
  }
  // When the next repeat is due (kNever when nothing is held): the waits wake for it.
  int64_t NextDue() const { return due_; }
  bool Holding(int source) const { return source == source_; }

 private:
  static constexpr int kNone = std::numeric_limits<int>::min();
  int source_ = kNone;
  std::string key_;
  int64_t due_ = kNever;
};
