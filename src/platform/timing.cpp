// Timing on the host's monotonic clock: the 70 Hz display refresh with its vertical retrace,
// the 12 ms pause of the 1193182/2048 Hz timer, and the bell. All arithmetic is in whole
// nanoseconds, so long runs do not drift.
#include "platform/timing.h"

#include "platform/host.h"
#include "platform/runtime_internal.h"

namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;
constexpr int64_t kFramesPerSecond = 70;
// How long the display stays in its vertical retrace after a frame boundary.
constexpr int64_t kRetraceNanos = 1'000'000;
// The pause timer ticks 1193182 / 2048 times a second; a pause is 7 ticks.
constexpr int64_t kTimerHertz = 1'193'182;
constexpr int64_t kTimerDivisor = 2048;
constexpr int64_t kPauseTicks = 7;

using Wide = __int128;

// Frame boundary k lies at ceil(k * 1e9 / 70) ns.
int64_t FrameBoundary(int64_t k) {
  return static_cast<int64_t>((Wide{k} * kNanosPerSecond + kFramesPerSecond - 1) /
                              kFramesPerSecond);
}

// The index of the last frame boundary at or before `nanos`.
int64_t FrameAt(int64_t nanos) {
  return static_cast<int64_t>(Wide{nanos} * kFramesPerSecond / kNanosPerSecond);
}

// Timer tick m lies at ceil(m * 2048e9 / 1193182) ns.
int64_t TickBoundary(int64_t m) {
  const Wide scaled = Wide{m} * kTimerDivisor * kNanosPerSecond;
  return static_cast<int64_t>((scaled + kTimerHertz - 1) / kTimerHertz);
}

int64_t TickAt(int64_t nanos) {
  return static_cast<int64_t>(Wide{nanos} * kTimerHertz / (Wide{kTimerDivisor} * kNanosPerSecond));
}

// The frame in which the game last wrote the palette or copied a frame (-1: never).
int64_t writeFrame = -1;
// The frame a retrace wait last woke for, and when the host woke it. A host that wakes late
// still hands the game the retrace it waited for: the retrace counts from the waking.
int64_t wokenFrame = -1;
int64_t wokenAt = 0;

void SleepToFrame(int64_t frame) {
  Host& host = CurrentHost();
  host.SleepUntil(FrameBoundary(frame));
  wokenAt = host.NowNanos();
  wokenFrame = FrameAt(wokenAt);
}

}  // namespace

int64_t ElapsedNanos() { return CurrentHost().NowNanos(); }

int64_t FramesPassed() { return FrameAt(ElapsedNanos()); }

bool InRetrace() {
  const int64_t now = ElapsedNanos();
  const int64_t frame = FrameAt(now);
  if (writeFrame == frame) return false;
  int64_t start = FrameBoundary(frame);
  if (wokenFrame == frame && wokenAt > start) start = wokenAt;
  return now - start < kRetraceNanos;
}

void NoteDisplayWrite() { writeFrame = FramesPassed(); }

void WaitRetrace() {
  if (InRetrace()) return;
  SleepToFrame(FramesPassed() + 1);
}

void WaitNextRetrace() { SleepToFrame(FramesPassed() + 1); }

void ShortPause() {
  // The pause runs from the next timer tick for 7 ticks and ends with one tick of it left, so
  // pauses called back to back follow one another 7 ticks apart.
  Host& host = CurrentHost();
  const int64_t firstTick = TickAt(host.NowNanos()) + 1;
  host.SleepUntil(TickBoundary(firstTick + kPauseTicks - 1));
}

void Beep() { CurrentHost().Bell(); }

void ResetTiming() {
  writeFrame = -1;
  wokenFrame = -1;
  wokenAt = 0;
}
