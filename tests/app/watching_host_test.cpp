// Watching a play: the watching host over the headless one gives the game the play's keys at
// their polls, so a watched play ends on the same picture as the runner's replay of it, at any
// speed and through a pause; the player's first other key takes over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/frame_hash.h"
#include "app/runner/replay.h"
#include "app/watching_host.h"
#include "platform/directories.h"
#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "start/run_game.h"
#include "start/startup.h"
#include "support/test_support.h"

namespace {

const std::string kWalk = ReadWholeFile(GLIMMER_SOURCE_DIR "/tests/play/island_walk.txt");

struct Watched {
  uint64_t hash = 0;
  bool ranOut = false, watching = true;
  int64_t realNanos = 0, gameNanos = 0;
  std::vector<std::string> keysRead;
};

// Watches `script` from the game's start. `player` runs wherever a screen would show the
// display, with the real clock's time, and may press keys (QueueKey); the run ends at the
// first wait for input that reaches the headless host once the watching is over.
Watched Watch(const std::string& script, int speed,
              const std::function<void(int64_t, WatchingHost&)>& player = nullptr) {
  ResetEverything();
  SetStartDirectory(GLIMMER_DATA_DIR);
  Watched watched;
  WatchingHost* watching = nullptr;
  HeadlessHost real([&] {
    if (watching->Watching() && player) return player(-1, *watching);  // paused
    throw ProgramExit{0};
  });
  WatchingHost host(real, ParseScript(script), [&] { watched.ranOut = true; });
  watching = &host;
  host.SetSpeed(speed);
  if (player) real.SetShowHook([&] { player(real.NowNanos(), host); });
  OnKeyRead = [&](const std::string& key) {
    if (!key.empty()) watched.keysRead.push_back(key);
  };
  RunGame(host);
  OnKeyRead = nullptr;
  watched.hash = DisplayHash();
  watched.watching = host.Watching();
  watched.realNanos = real.NowNanos();
  watched.gameNanos = host.NowNanos();
  return watched;
}

uint64_t ReplayedHash(const std::string& script) {
  const ReplayResult result =
      RunReplay(ParseScript(script), GLIMMER_DATA_DIR, MakeScratchDir("watched"));
  return std::stoull(result.hashLine.substr(std::string("frame hash: ").size()), nullptr, 16);
}

TEST(WatchingHost, KeysAreControlsOrTakeOver) {
  struct Case {
    std::string key;
    WatchingHost::Control control;
  };
  const Case cases[] = {{" ", WatchingHost::Control::Pause},
                        {"+", WatchingHost::Control::Faster},
                        {"=", WatchingHost::Control::Faster},
                        {"-", WatchingHost::Control::Slower},
                        {"x", WatchingHost::Control::TakeOver},
                        {"\r", WatchingHost::Control::TakeOver},
                        {std::string("\0H", 2), WatchingHost::Control::TakeOver}};
  for (const Case& c : cases) EXPECT_EQ(WatchingHost::ControlOf(c.key), c.control) << c.key;
}

TEST(WatchingHost, AWatchedPlayEndsWhereItsReplayEndsAtEverySpeed) {
  const uint64_t replayed = ReplayedHash(kWalk);
  for (const int speed : {1, 2, 4}) {
    SCOPED_TRACE(speed);
    const Watched watched = Watch(kWalk, speed);
    EXPECT_TRUE(watched.ranOut);
    EXPECT_FALSE(watched.watching);
    EXPECT_EQ(watched.hash, replayed);
    // The game's clock ran `speed` times as fast as the real one.
    const double ratio = static_cast<double>(watched.gameNanos) / watched.realNanos;
    EXPECT_NEAR(ratio, speed, speed * 0.01);
    std::printf("speed %d: %.2f s of the game in %.2f s\n", speed, watched.gameNanos / 1e9,
                watched.realNanos / 1e9);
  }
  // The recorded empty polls are paused for: a line waiting 5 polls takes half a second more.
  const Watched plain = Watch("enter\ndown\n", 1), idle = Watch("enter\nidle:5 down\n", 1);
  EXPECT_EQ(plain.hash, idle.hash);
  EXPECT_EQ(idle.realNanos - plain.realNanos, 500'000'000);
}

TEST(WatchingHost, PausesHoldThePlayAndTheSpeedKeysChangeItsPace) {
  // The walk, and the screenshots' play with the king's typed words: paused every second (each
  // pause held for three looks at the keyboard), the play still ends where its replay does.
  const std::string screenshots = ReadWholeFile(GLIMMER_SOURCE_DIR "/dist/screenshots/play.txt");
  for (const std::string* script : {&kWalk, &screenshots}) {
    int pausedPolls = 0, pauses = 0;
    bool faster = false;
    const Watched watched = Watch(*script, 1, [&](int64_t nanos, WatchingHost& host) {
      if (nanos < 0) {
        if (++pausedPolls % 3 == 0) QueueKey(" ");  // resumes
        return;
      }
      if (nanos > (pauses + 1) * int64_t{1'000'000'000}) {
        ++pauses;
        QueueKey(" ");
      }
      if (!faster && nanos > 2'500'000'000) {
        faster = true;
        QueueKey("+");
        QueueKey("+");
        EXPECT_EQ(host.Speed(), 1);
      }
    });
    EXPECT_GT(pauses, 2);
    EXPECT_GT(pausedPolls, 2);
    EXPECT_TRUE(watched.ranOut);
    EXPECT_EQ(watched.hash, ReplayedHash(*script));
    EXPECT_EQ(watched.keysRead, Watch(*script, 1).keysRead) << "controls never reach the game";
  }
}

TEST(WatchingHost, ThePlayersFirstOtherKeyTakesOver) {
  // Pressed while the play waits for its second key, the player's m opens the magic shop; the
  // play's own keys stop there and the game plays on.
  const std::string script = "enter\nidle:5 right\nidle:5 down\nidle:5 down\n";
  bool pressed = false;
  const Watched taken = Watch(script, 1, [&](int64_t nanos, WatchingHost& host) {
    if (!pressed && nanos > 200'000'000) {
      pressed = true;
      EXPECT_TRUE(host.Watching());
      QueueKey("m");
    }
  });
  EXPECT_FALSE(taken.ranOut);
  EXPECT_FALSE(taken.watching);
  EXPECT_EQ(taken.keysRead, (std::vector<std::string>{"\r", "m"}));
  EXPECT_EQ(taken.hash, ReplayedHash("enter\nm\n"));
  EXPECT_NE(taken.hash, ReplayedHash(script));
}

}  // namespace
