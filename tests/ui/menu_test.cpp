// The command menu: its window and items, the cursor's moves and the edges where it stays, the
// redraw after an action, Escape, and Quit ending the program through the credits.
#include <string>
#include <vector>

#include "game/view.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "ui/menu.h"
#include "ui_fixture.h"

namespace {

class MenuTest : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    InstallCodeFont();
    InstallPointer();
  }
};

struct Item {
  const char* label;
  int x, y;
};
constexpr Item kItems[] = {
    {"Talk", 19, 8},  {"Status", 19, 16}, {"Equip", 19, 24},  {"Door", 19, 32},
    {"Spell", 75, 8}, {"Item", 75, 16},   {"Search", 75, 24}, {"Quit", 75, 32},
};

TEST_F(MenuTest, DrawCommandMenuShowsTheWindowTheEightItemsAndTheCursor) {
  CursorX = 66;
  CursorY = 24;
  DrawCommandMenu();
  for (const Item& item : kItems) EXPECT_EQ(ReadText(item.x, item.y), item.label);
  EXPECT_EQ(Pixel(0, 0), 24);
  EXPECT_EQ(Pixel(115, 45), 24);
  EXPECT_EQ(Pixel(3, 3), 1);
  EXPECT_TRUE(PointerAt(66, 24));
}

TEST_F(MenuTest, TheCursorMovesBetweenItemsAndStaysAtTheEdges) {
  struct Step {
    std::string key;
    int x, y;  // where the cursor is after the key
  };
  const Step steps[] = {
      {kUpKey, 8, 8},    {kLeftKey, 8, 8},  {kDownKey, 8, 16},   {kDownKey, 8, 24},
      {kDownKey, 8, 32}, {kDownKey, 8, 32}, {kRightKey, 66, 32}, {kRightKey, 66, 32},
      {kUpKey, 66, 24},  {kLeftKey, 8, 24}, {kRightKey, 66, 24}, {kUpKey, 66, 16},
      {kUpKey, 66, 8},   {kUpKey, 66, 8},   {kEnterKey, 66, 8},  {"m", 66, 8},
  };
  CursorX = 66;
  CursorY = 32;  // opening puts the cursor on Talk wherever it was left
  std::vector<std::string> keys;
  for (const Step& step : steps) keys.push_back(step.key);
  keys.push_back(kEscapeKey);
  Keys(keys);
  std::vector<Frame> frames;
  std::vector<std::pair<int, int>> cursors;
  OnWait([&] {
    frames.push_back(Screen);
    cursors.emplace_back(CursorX, CursorY);
  });

  CommandMenu();

  ASSERT_EQ(cursors.size(), std::size(steps) + 1);
  EXPECT_EQ(cursors[0], std::make_pair(8, 8));
  Screen = frames[0];
  EXPECT_TRUE(PointerAt(8, 8));
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    const auto before = cursors[i];
    const Frame& after = frames[i + 1];
    EXPECT_EQ(cursors[i + 1], std::make_pair(step.x, step.y)) << "step " << i;
    if (before == cursors[i + 1]) {
      EXPECT_TRUE(frames[i] == after) << "step " << i << " changed the screen";
    } else {
      Screen = after;
      EXPECT_TRUE(PointerAt(step.x, step.y)) << "step " << i;
      // The old square is background again wherever the new cursor does not cover it.
      for (int y = before.second; y < before.second + 9; ++y)
        for (int x = before.first; x < before.first + 9; ++x) {
          const bool covered = x >= step.x && x < step.x + 9 && y >= step.y && y < step.y + 9;
          if (!covered) {
            EXPECT_EQ(Pixel(x, y), 1) << "step " << i << " left a trace";
          }
        }
    }
  }
}

TEST_F(MenuTest, EscapeLeavesAtOnceWithTheMenuStillOnTheScreen) {
  Keys({kEscapeKey});
  const int64_t views = DrawViewCount;
  CommandMenu();
  EXPECT_EQ(DrawViewCount, views);
  EXPECT_EQ(ReadText(19, 8), "Talk");
  EXPECT_TRUE(PointerAt(8, 8));
}

TEST_F(MenuTest, AfterAMessageTheViewReturnsAndTheMenuIsDrawnAgainOnTheItemUsed) {
  // Right, Down, Down to Search; its two keys; then look at the menu and leave.
  Keys({kRightKey, kDownKey, kDownKey, kSpaceKey, "a", "b", kEscapeKey});
  std::vector<std::string> firstLines;
  int64_t viewsAtLastWait = -1;
  bool menuBack = false;
  OnWait([&] {
    firstLines.push_back(ReadText(5, 145));
    viewsAtLastWait = DrawViewCount;
    menuBack = ReadText(75, 24) == "Search" && PointerAt(66, 24) && !RedrawMenu;
  });
  const int64_t views = DrawViewCount;

  CommandMenu();

  ASSERT_EQ(firstLines.size(), 7u);
  EXPECT_EQ(firstLines[4], "You search the ground around your feet.");
  EXPECT_EQ(firstLines[5], "You search the ground around your feet.");
  EXPECT_EQ(firstLines[6], "");  // the view took the window away
  EXPECT_EQ(viewsAtLastWait, views + 1);
  EXPECT_TRUE(menuBack);
  EXPECT_EQ(CursorX, 66);
  EXPECT_EQ(CursorY, 24);
}

TEST_F(MenuTest, QuitShowsTheCreditsAndEndsWithStatusZero) {
  Keys({kRightKey, kDownKey, kDownKey, kDownKey, kSpaceKey, kUpKey});
  std::string thanks;
  OnWait([&] { thanks = ReadText(64, 10, 14); });
  EXPECT_EQ(ExitStatus([] { CommandMenu(); }), 0);
  EXPECT_EQ(thanks, "Thanks for Playing Glimmerbrand!");
  EXPECT_EQ(ActiveMode(), DisplayMode::Console);
}

}  // namespace
