// The number text, the status window, the magic shop's pointer and choices, and the
// experience message.
#include <string>
#include <vector>

#include "game/view.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/program_end.h"
#include "platform/text_output.h"
#include "ui/shop.h"
#include "ui/status.h"
#include "ui_fixture.h"

namespace {

// The shop and status tests feed a fixed key list to a screen and record what it shows at each
// wait, then compare the records once the call has returned. The fixture adds the code font, the
// cursor picture and the default statistics, which ReadText, PointerAt and the expected numbers
// depend on. Elapsed host time tells typed text from text that appears at once, and the change in
// DrawViewCount tells whether the view was redrawn.
class ShopTest : public UiTest {
 public:
  void SetUp() override {
    // The base must run first: it resets the game state, and the font, picture and statistics are
    // then installed on top of it.
    UiTest::SetUp();
    InstallCodeFont();
    InstallPointer();
    SetDefaults();
  }
};

TEST(NumberTextTest, ABlankOrAMinusThenTheDigits) {
  struct Case {
    int16_t value;
    const char* text;
  };
  for (const Case c : {Case{30, " 30"}, Case{-5, "-5"}, Case{0, " 0"}, Case{100, " 100"},
                       Case{32767, " 32767"}, Case{-32768, "-32768"}, Case{-10, "-10"}}) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
}

TEST_F(ShopTest, TheStatusWindowShowsSevenLinesUntilAKey) {
  std::vector<std::string> lines;
  OnWait([&] {
    for (int y = 5; y <= 65; y += 10) lines.push_back(ReadText(130, y));
  });
  Keys({"k"});
  const int64_t views = DrawViewCount;
  const int64_t before = NowNanos();
  StatusScreen();
  // The blank before a number is the place of its sign, as in NumberText, so 30 reads " 30" even
  // after the slash and a negative value would put its minus there.
  EXPECT_EQ(lines, (std::vector<std::string>{"Hit Points: 30/ 30", "Magic Points: 15/ 15",
                                             "Experance Points: 5", "Level: 1", "Agility: 1",
                                             "Strength: 5", "Gold: 100"}));
  // Typed text would advance the host's clock by a pause for each character.
  EXPECT_EQ(NowNanos(), before) << "the lines appear at once";
  EXPECT_EQ(DrawViewCount, views + 1);
  EXPECT_TRUE(RedrawMenu);
}

TEST_F(ShopTest, TheStatusWindowBuildsItsLinesFromTheCurrentStatistics) {
  HitPoints = -3;
  Gold = 32767;
  std::vector<std::string> lines;
  OnWait([&] { lines = {ReadText(130, 5), ReadText(130, 65)}; });
  Keys({"k"});
  StatusScreen();
  EXPECT_EQ(lines, (std::vector<std::string>{"Hit Points:-3/ 30", "Gold: 32767"}));
}

// What the shop shows at a wait.
struct ShopView {
  std::string row145, row155;
  int pointerY;  // 0: no pointer at x 230 on any of the three rows
  bool itemsShown;
  friend bool operator==(const ShopView&, const ShopView&) = default;
};
std::ostream& operator<<(std::ostream& out, const ShopView& v) {
  return out << "[" << v.row145 << "|" << v.row155 << "|" << v.pointerY << "|" << v.itemsShown
             << "]";
}
ShopView LookAtShop() {
  ShopView view{UiTest::ReadText(5, 145), UiTest::ReadText(5, 155), 0,
                UiTest::ReadText(239, 95) == "Inform" && UiTest::ReadText(239, 105) == "Save" &&
                    UiTest::ReadText(239, 115) == "Exit"};
  // The rows are 10 apart and the picture is 9 high, so neighbouring pointers cannot overlap. If
  // two rows held a pointer the lower one would be reported, so a pointer left behind on a higher
  // row does not show in pointerY.
  for (int y : {95, 105, 115})
    if (UiTest::PointerAt(230, y)) view.pointerY = y;
  return view;
}

TEST_F(ShopTest, InformSaveAndExit) {
  const ShopView greeting{"Welcome to the Magic Shop.", "What can I do for you?", 95, true};
  struct Step {
    std::string key;
    ShopView after;  // at the next wait
  };
  ShopView at105 = greeting;
  at105.pointerY = 105;
  ShopView at115 = greeting;
  at115.pointerY = 115;
  // The view before any key is views[0], and steps[i].after is what the wait following that key
  // shows, views[i + 1]. A message takes two steps: the key that opens it and the key that
  // dismisses it.
  const Step steps[] = {
      {kUpKey, greeting},  // already on Inform
      {kEscapeKey, greeting},
      {kEnterKey, greeting},
      {"q", greeting},
      {kSpaceKey, {"Brek, You need 10 More experance points to reach", "Level 2.", 95, true}},
      {"k", greeting},  // the shop is typed again, the pointer still on Inform
      {kDownKey, at105},
      {kSpaceKey, {"Save is not programmed yet :(", "", 105, true}},
      {"k", at105},
      {kDownKey, at115},
      {kDownKey, at115},  // already on Exit
  };
  std::vector<std::string> keys;
  for (const Step& step : steps) keys.push_back(step.key);
  keys.push_back(kSpaceKey);  // Exit
  Keys(keys);
  std::vector<ShopView> views;
  std::vector<Frame> frames;
  OnWait([&] {
    views.push_back(LookAtShop());
    frames.push_back(Screen);
  });
  const int64_t viewRedraws = DrawViewCount;

  MagicShop();

  // Eleven steps and the opening view make twelve waits. The twelfth key, Space on Exit, must end
  // the shop, since another wait would find the script empty and throw.
  ASSERT_EQ(views.size(), std::size(steps) + 1);
  EXPECT_EQ(views[0], greeting);
  for (size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(views[i + 1], steps[i].after) << i;
  // Keys the shop ignores, and the edges, change nothing at all.
  for (size_t i : {0u, 1u, 2u, 3u}) EXPECT_TRUE(frames[i] == frames[i + 1]) << i;
  // Frame 10 follows the Down that reaches Exit and frame 11 the Down after it, so the pointer
  // must stop rather than wrap round.
  EXPECT_TRUE(frames[10] == frames[11]);
  // Moving the pointer down leaves background where it was.
  Screen = frames[7];
  // Frame 7 follows the first Down. These nine pixels are the top row of the pointer's old place
  // beside Inform, and must be window background again.
  for (int x = 230; x < 239; ++x) EXPECT_EQ(Pixel(x, 95), 1);
  EXPECT_TRUE(RedrawMenu);
  EXPECT_TRUE(KeyHandled);
  EXPECT_EQ(DrawViewCount, viewRedraws) << "the shop never redraws the view";
  EXPECT_TRUE(LookAtShop().itemsShown) << "its windows stay until the caller redraws";
}

TEST_F(ShopTest, TheGreetingAndTheExperienceMessageAreTyped) {
  std::vector<int64_t> times;
  OnWait([&] { times.push_back(NowNanos()); });
  Keys({kSpaceKey, "k", kDownKey, kDownKey, kSpaceKey});
  const int64_t start = NowNanos();
  MagicShop();
  ASSERT_EQ(times.size(), 5u);
  // One pause is expected per character, less at most one timer period for the first. The 48
  // greeting characters therefore take about 0.577 s, and the 56 of the experience message about
  // 0.673 s.
  const auto typed = [](int64_t nanos, int characters) {
    return nanos <= characters * 12'014'933 && nanos >= characters * 12'014'933 - 1'716'420;
  };
  EXPECT_TRUE(typed(times[0] - start, 26 + 22));    // the two greeting lines
  EXPECT_TRUE(typed(times[1] - times[0], 48 + 8));  // the experience lines
  EXPECT_TRUE(typed(times[2] - times[1], 26 + 22));
}

TEST_F(ShopTest, ANegativeNeedPutsTheMinusRightAfterTheWordNeed) {
  NextLevelExperience = 3;
  // The need is the next level's experience minus the current 5, so 3 - 5 gives -2. The level
  // announced is one above the current one: -7 + 1 is -6.
  Level = -7;
  std::vector<std::string> lines;
  OnWait([&] { lines = {ReadText(5, 145), ReadText(5, 155)}; });
  Keys({"k"});
  ExperienceMessage();
  EXPECT_EQ(lines, (std::vector<std::string>{"Brek, You need-2 More experance points to reach",
                                             "Level-6."}));
  EXPECT_TRUE(RedrawMenu);
  EXPECT_EQ(ReadText(5, 145), lines[0]) << "the window stays";
}

TEST_F(ShopTest, ANeedBeyond16BitsStopsWithOverflow) {
  NextLevelExperience = 32767;
  // 32767 - (-5) is 32772, which is past the largest 16-bit value, 32767.
  Experience = -5;
  SetScreenMode(DisplayMode::Console);
  EXPECT_THROW(ExperienceMessage(), ProgramExit);
  EXPECT_NE(ConsoleLog().find("Overflow"), std::string::npos);
}

}  // namespace
