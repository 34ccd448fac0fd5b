// The 70 Hz retrace emulation and the timer pause, on the headless host's virtual clock.
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/runtime_fixture.h"
#include "platform/runtime_reset.h"
#include "platform/timing.h"

namespace {

constexpr int64_t kMs = 1'000'000;
// Frame boundary k at ceil(k * 1e9 / 70) ns.
constexpr int64_t Boundary(int64_t k) { return (k * 1'000'000'000 + 69) / 70; }
// One tick of the 1193182 / 2048 Hz timer, rounded down, in nanoseconds.
constexpr int64_t kTick = 1'716'418;

class Timing : public RuntimeTest {};

TEST_F(Timing, TwentyPausesTake240Milliseconds) {
  for (int i = 0; i < 20; ++i) ShortPause();
  EXPECT_NEAR(ElapsedNanos(), 240 * kMs, kMs);
}

TEST_F(Timing, PausesInARowChainSevenTicks) {
  ShortPause();
  int64_t last = ElapsedNanos();
  for (int i = 0; i < 50; ++i) {
    ShortPause();
    EXPECT_NEAR(ElapsedNanos() - last, 12'014'931, 1) << "pause " << i;  // 7 ticks
    last = ElapsedNanos();
  }
  EXPECT_EQ(ElapsedNanos(), 612'761'507) << "51 x 7 ticks, rounded up once: no drift";
}

TEST_F(Timing, SinglePauseLastsBetweenSixAndSevenTicks) {
  // Starts on a tick, just before one, in the middle of one, and hours into a run.
  const int64_t hours = 5LL * 3600 * 1'000'000'000;
  for (int64_t start :
       {int64_t{0}, 10 * kTick, 11 * kTick - 1, int64_t{12'345'678}, hours, hours + 777'777}) {
    HeadlessHost fresh{nullptr};
    SetHost(&fresh);
    fresh.SleepUntil(start);
    ShortPause();
    const int64_t took = ElapsedNanos() - start;
    EXPECT_GE(took, 10'298'000) << "from " << start;  // 6 ticks
    EXPECT_LE(took, 12'015'000) << "from " << start;  // 7 ticks
    SetHost(&host_);
  }
}

TEST_F(Timing, FramesPassedCountsBoundaries) {
  struct Case {
    int64_t nanos, frames;
  };
  for (const Case& c :
       {Case{0, 0}, Case{Boundary(1) - 1, 0}, Case{Boundary(1), 1}, Case{999'999'999, 69},
        Case{1'000'000'000, 70}, Case{Boundary(123'456'789), 123'456'789}}) {
    host_.SleepUntil(c.nanos);
    EXPECT_EQ(FramesPassed(), c.frames) << c.nanos;
  }
}

TEST_F(Timing, RetraceLastsOneMillisecondAfterEachBoundary) {
  struct Case {
    int64_t nanos;
    bool inRetrace;
  };
  for (const Case& c : {Case{0, true}, Case{kMs - 1, true}, Case{kMs, false},
                        Case{Boundary(1) - 1, false}, Case{Boundary(1), true},
                        Case{Boundary(1) + kMs - 1, true}, Case{Boundary(1) + kMs, false}}) {
    host_.SleepUntil(c.nanos);
    EXPECT_EQ(InRetrace(), c.inRetrace) << c.nanos;
  }
}

TEST_F(Timing, ThreeWaitsDuringARetraceReturnAtOnce) {
  host_.SleepUntil(Boundary(3) + kMs / 2);
  for (int i = 0; i < 3; ++i) WaitRetrace();
  EXPECT_EQ(ElapsedNanos(), Boundary(3) + kMs / 2);
}

TEST_F(Timing, WaitOutsideARetraceEndsAtTheNextBoundary) {
  host_.SleepUntil(5 * kMs);
  for (int i = 0; i < 3; ++i) WaitRetrace();
  EXPECT_EQ(ElapsedNanos(), Boundary(1));
}

TEST_F(Timing, DisplayWriteEndsTheRunningRetrace) {
  host_.SleepUntil(Boundary(2));
  ASSERT_TRUE(InRetrace());
  NoteDisplayWrite();
  EXPECT_FALSE(InRetrace());
  WaitRetrace();
  EXPECT_EQ(ElapsedNanos(), Boundary(3));
  EXPECT_TRUE(InRetrace());
}

// A fade step: palette work, then three waits. Each step takes exactly one display frame.
TEST_F(Timing, PaletteStepAndThreeWaitsTakeOneFrame) {
  for (int step = 1; step <= 64; ++step) {
    for (int16_t i = 1; i < 256; ++i) SetPaletteEntry(i, int16_t(step), 0, 0);
    for (int w = 0; w < 3; ++w) WaitRetrace();
    ASSERT_EQ(ElapsedNanos(), Boundary(step)) << "step " << step;
  }
}

TEST_F(Timing, WaitNextRetraceAlwaysReachesANewBoundary) {
  WaitNextRetrace();  // at 0, inside the first retrace
  EXPECT_EQ(ElapsedNanos(), Boundary(1));
  WaitNextRetrace();
  EXPECT_EQ(ElapsedNanos(), Boundary(2));
  host_.SleepUntil(Boundary(2) + 7 * kMs);
  WaitNextRetrace();
  EXPECT_EQ(ElapsedNanos(), Boundary(3));
  EXPECT_TRUE(InRetrace());
}

// A window host whose sleeps end a few milliseconds late still hands the game the retrace it
// waited for, so a fade step does not stretch to two frames.
class LateHost : public HeadlessHost {
 public:
  LateHost() : HeadlessHost(nullptr) {}
  void SleepUntil(int64_t nanos) override { HeadlessHost::SleepUntil(nanos + 3 * kMs); }
};

TEST_F(Timing, LateWakingKeepsTheRetraceItWaitedFor) {
  LateHost late;
  SetHost(&late);
  late.SleepUntil(5 * kMs - 3 * kMs);
  WaitRetrace();
  const int64_t woke = ElapsedNanos();
  EXPECT_EQ(woke, Boundary(1) + 3 * kMs);
  EXPECT_TRUE(InRetrace());
  WaitRetrace();
  WaitRetrace();
  EXPECT_EQ(ElapsedNanos(), woke);
  NoteDisplayWrite();
  EXPECT_FALSE(InRetrace());
}

TEST_F(Timing, ResetForgetsTheLastDisplayWrite) {
  NoteDisplayWrite();
  EXPECT_FALSE(InRetrace());
  ResetRuntime();
  EXPECT_TRUE(InRetrace());
}

TEST_F(Timing, BeepSoundsTheBellOnly) {
  SetScreenMode(DisplayMode::Graphics);
  Screen.fill(4);
  Beep();
  EXPECT_EQ(host_.BellCount(), 1);
  EXPECT_EQ(PixelsNot(Screen, 4), 0);
  EXPECT_EQ(ElapsedNanos(), 0);
}

}  // namespace
