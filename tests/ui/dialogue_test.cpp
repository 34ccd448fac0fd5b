// Dialogue: loading diag.dat, and TalkTo's rows, pages and markers, the codes with no one to
// talk to, the empty entries, and the shop's cell.
#include <string>
#include <vector>

#include "game/movement.h"
#include "game/view.h"
#include "platform/directories.h"
#include "support/test_support.h"
#include "ui/dialogue.h"
#include "ui_fixture.h"

namespace {

using Page = std::vector<std::string>;  // the rows at y 145, 155, 165, 175

class DialogueTest : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    InstallCodeFont();
  }
  // The hero faces down onto a cell holding `code`.
  static void FaceCell(int16_t code) {
    Facing = kDown;
    ViewX = 3;
    ViewY = 4;
    MapGrid.Set(13, 11, code);
  }
  // Talks to the cell in front, with `keys` pressed; what the window showed at each wait.
  std::vector<Page> Talk(int keys) {
    std::vector<Page> pages;
    OnWait([&] {
      pages.push_back({ReadText(5, 145), ReadText(5, 155), ReadText(5, 165), ReadText(5, 175)});
    });
    Keys(std::vector<std::string>(keys, "k"));
    TalkTo();
    return pages;
  }
};

TEST_F(DialogueTest, LoadDialogueReadsTwoFieldsIntoEntriesOneAndTwo) {
  const std::string dir = MakeScratchDir("diag");
  WriteWholeFile(dir + "/DIAG.DAT", "\"Well met, Brek.*@\"\r\nGo now*@\r\nnever read\r\n");
  SetStartDirectory(dir);
  LoadDialogue();
  EXPECT_EQ(DialogueLines[1], "Well met, Brek.*@");
  EXPECT_EQ(DialogueLines[2], "Go now*@");
  for (size_t i = 0; i < DialogueLines.size(); ++i) {
    if (i != 1 && i != 2) {
      EXPECT_EQ(DialogueLines[i], "") << i;
    }
  }
}

TEST_F(DialogueTest, RowsPagesAndMarkers) {
  struct Case {
    std::string text;
    std::vector<Page> waits;  // the window at each key wait
  };
  const Case cases[] = {
      // "*" waits, "&" goes straight on; the talk ends after the last key.
      {"One*Two&Three*@", {{"One", "", "", ""}, {"One", "Two", "Three", ""}}},
      // The fourth row stays until its key; the fifth starts a new page.
      {"A*B*C*D*E*@",
       {{"A", "", "", ""},
        {"A", "B", "", ""},
        {"A", "B", "C", ""},
        {"A", "B", "C", "D"},
        {"E", "", "", ""}}},
      // After an "&" on the fourth row the page is cleared at once.
      {"A&B&C&D&E*@", {{"E", "", "", ""}}},
      // Two empty rows, a key after each.
      {"**@", {{"", "", "", ""}, {"", "", "", ""}}},
      // Words after the last row marker never show.
      {"Hi*hidden@", {{"Hi", "", "", ""}}},
      {"@Never", {}},
      // A talk that runs out without an "@" ends as an "@" would.
      {"One*Two", {{"One", "", "", ""}}},
      {"Only words", {}},
  };
  for (const Case& c : cases) {
    SetUp();
    DialogueLines[1] = c.text;
    FaceCell(1001);
    const int64_t views = DrawViewCount;
    EXPECT_EQ(Talk(static_cast<int>(c.waits.size())), c.waits) << c.text;
    EXPECT_EQ(DrawViewCount, views + 1) << c.text;
    EXPECT_TRUE(RedrawMenu) << c.text;
  }
}

TEST_F(DialogueTest, EntryTwoIsSpokenByCode1002AndRowsAreTyped) {
  DialogueLines[2] = "Hello there, friend.*@";
  FaceCell(1002);
  const int64_t before = NowNanos();
  int64_t typed = -1;
  OnWait([&] { typed = NowNanos() - before; });
  Keys({"k"});
  TalkTo();
  EXPECT_GE(typed, 20 * 12'014'933 - 1'716'420);  // one pause a character
  EXPECT_LE(typed, 20 * 12'014'933);
}

TEST_F(DialogueTest, CodesWithNoEntryHaveNoOneToTalkTo) {
  for (int16_t code : {0, -1, -32768, 1, 998, 999, 1101, 1999, 2001, 32767}) {
    SetUp();
    DialogueLines[1] = "Not me*@";
    FaceCell(code);
    const int64_t views = DrawViewCount;
    EXPECT_EQ(Talk(1), (std::vector<Page>{{"There is no one to talk to there.", "", "", ""}}))
        << code;
    EXPECT_EQ(DrawViewCount, views + 1) << code;
    EXPECT_TRUE(RedrawMenu);
  }
}

TEST_F(DialogueTest, EmptyEntriesEndAtOnce) {
  for (int16_t code : {1000, 1003, 1100}) {
    SetUp();
    FaceCell(code);
    const int64_t views = DrawViewCount;
    EXPECT_EQ(Talk(0), std::vector<Page>{}) << code;
    EXPECT_EQ(DrawViewCount, views + 1) << code;
    EXPECT_TRUE(RedrawMenu);
  }
}

TEST_F(DialogueTest, BeforeTheFirstStepTheHeroFacesNoCell) {
  // Facing 0: the front tile keeps its value (0 at start), so no one is there.
  MapGrid.Set(13, 11, 1001);
  ViewX = 3;
  ViewY = 4;
  DialogueLines[1] = "Hidden*@";
  EXPECT_EQ(Talk(1), (std::vector<Page>{{"There is no one to talk to there.", "", "", ""}}));
}

TEST_F(DialogueTest, TheShopsCellOpensTheShopAndTheMenuCursorGoesBackToTalk) {
  InstallPointer();
  FaceCell(2000);
  std::vector<std::string> greetings;
  OnWait([&] { greetings.push_back(ReadText(5, 145)); });
  Keys({kDownKey, kDownKey, kSpaceKey});
  const int64_t views = DrawViewCount;
  TalkTo();
  ASSERT_FALSE(greetings.empty());
  EXPECT_EQ(greetings[0], "Welcome to the Magic Shop.");
  EXPECT_EQ(CursorX, 8);
  EXPECT_EQ(CursorY, 8);
  EXPECT_EQ(DrawViewCount, views + 1);
  EXPECT_TRUE(RedrawMenu);
}

}  // namespace
