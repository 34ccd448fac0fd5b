// The window toolkit and the message screens: the framed box and its clipping, the typing
// delay's rounding and timing, typed text, and each fixed message with its key waits.
#include <string>
#include <vector>

#include "game/view.h"
#include "platform/display.h"
#include "ui/messages.h"
#include "ui/windows.h"
#include "ui_fixture.h"

namespace {

// One ShortPause chained after another: 7 periods of 2048 / 1193182 s, in ns (plus rounding);
// the first of a chain may be up to one period shorter.
constexpr int64_t kPause = 12'014'933;
// A single period, rounded up to whole nanoseconds. The timing checks subtract it once for a whole
// chain of pauses, not once per pause, because only the first pause can begin partway through a
// period.
constexpr int64_t kPeriod = 1'716'420;

using WindowsTest = UiTest;

TEST_F(WindowsTest, TheMessageWindowFrameIsClippedAtTheRightEdge) {
  Screen.fill(0);
  DrawMessageWindow();
  struct Probe {
    int x, y, colour;
  };
  // From the outside in, the frame is colours 24, 28 and 30 around background 1. On the right, 30
  // is at x 318 and 28 at x 319, so the outer 24 would be at x 320 and is cut off. The probes at y
  // 139 and 191 lie just outside and must keep the 0 filled in above.
  const Probe probes[] = {
      {0, 165, 24},   {160, 140, 24}, {160, 190, 24}, {1, 165, 28},   {160, 141, 28},
      {160, 189, 28}, {319, 165, 28}, {2, 165, 30},   {318, 165, 30}, {160, 188, 30},
      {3, 165, 1},    {317, 165, 1},  {160, 143, 1},  {160, 139, 0},  {160, 191, 0},
  };
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(WindowsTest, TypeDelayPausesTheRoundedCount) {
  struct Case {
    double count;
    int pauses;
  };
  // Halves go to the even neighbour: 2.5 gives 2 pauses and 3.5 gives 4. A negative count gives
  // none.
  const Case cases[] = {{1.0, 1}, {0.4, 0}, {0.6, 1},  {2.5, 2},
                        {3.5, 4}, {0.0, 0}, {-2.0, 0}, {20.0, 20}};
  for (const Case& c : cases) {
    const int64_t before = NowNanos();
    TypeDelay(c.count);
    const int64_t elapsed = NowNanos() - before;
    // With no pauses expected this bound is 0, so the clock may not move at all.
    EXPECT_LE(elapsed, c.pauses * kPause) << c.count;
    EXPECT_GE(elapsed, c.pauses * kPause - kPeriod) << c.count;
  }
}

TEST_F(WindowsTest, TypeTextSteps6PixelsACharacterAndPausesAfterEach) {
  InstallCodeFont();
  const std::string text = "There is no one to talk to there.";
  const int64_t before = NowNanos();
  TypeText(text, 155);
  const int64_t elapsed = NowNanos() - before;
  EXPECT_EQ(ReadText(5, 155), text);
  // A character placed one cell too far left would start at x -1 and leave its corner marker,
  // inked in every glyph of the code font, at exactly this pixel.
  EXPECT_EQ(Pixel(4, 163), 0);      // nothing left of x 5
  EXPECT_LE(elapsed, 33 * kPause);  // about 0.4 s
  // The last character is followed by a pause too: 32 pauses would take about 384.5 ms, below this
  // limit of about 394.8 ms.
  EXPECT_GE(elapsed, 33 * kPause - kPeriod);
}

TEST_F(WindowsTest, EachMessageShowsItsLinesOneKeyAtATime) {
  InstallCodeFont();
  struct Case {
    Message message;
    std::string first, second;
    int viewRedraws;
  };
  const Case cases[] = {
      {Message::Door, "There is no door in that direction.", "", 1},
      {Message::Equip, "Equip is not programmed yet :(", "", 1},
      {Message::Spell, "You know no spells.", "", 1},
      {Message::Item, "You aren't holding anything.", "", 1},
      {Message::Search, "You search the ground around your feet.", "And find nothing of interest.",
       1},
      {Message::Save, "Save is not programmed yet :(", "", 0},
  };
  for (const Case& c : cases) {
    // The cases share one test, so each starts again from a reset state. The code font has to be
    // put back after that reset.
    SetUp();
    InstallCodeFont();
    std::vector<std::pair<std::string, std::string>> waits;
    OnWait([&] { waits.emplace_back(ReadText(5, 145), ReadText(5, 155)); });
    const int lines = c.second.empty() ? 1 : 2;
    // One key per line: a message that waited more often would run out of keys and throw.
    Keys(std::vector<std::string>(lines, "k"));
    const int64_t views = DrawViewCount;
    const int64_t before = NowNanos();

    MessageScreen(c.message);

    ASSERT_EQ(waits.size(), static_cast<size_t>(lines)) << c.first;
    EXPECT_EQ(waits[0].first, c.first);
    EXPECT_EQ(waits[0].second, "");  // the second line waits for the first key
    if (lines == 2) {
      EXPECT_EQ(waits[1], std::make_pair(c.first, c.second));
    }
    EXPECT_EQ(NowNanos(), before) << "message lines are not typed";
    EXPECT_EQ(DrawViewCount - views, c.viewRedraws) << c.first;
    EXPECT_TRUE(RedrawMenu);
    // Only where the view was not redrawn can the text still be read after the call returns.
    if (c.viewRedraws == 0) {
      EXPECT_EQ(ReadText(5, 145), c.first) << "the window stays";
    }
  }
}

TEST_F(WindowsTest, TheNoOneMessageIsTypedThenWaits) {
  InstallCodeFont();
  DrawMessageWindow();
  std::string seen;
  bool redrawSetWhileWaiting = false;
  OnWait([&] {
    seen = ReadText(5, 145);
    // Sampled before the key is delivered, so the flag must be set ahead of the wait and not after
    // it.
    redrawSetWhileWaiting = RedrawMenu;
  });
  Keys({"q"});
  const int64_t views = DrawViewCount;
  NoOneMessage();
  EXPECT_EQ(seen, "There is no one to talk to there.");
  EXPECT_TRUE(redrawSetWhileWaiting);
  EXPECT_EQ(DrawViewCount, views);  // the caller redraws the view
}

}  // namespace
