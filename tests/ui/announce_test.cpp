// What a player who cannot see the screen hears: the pages line by line, each talk's rows up to
// its key waits with the speaker, the menu's and the shop's items and cursor, the status values,
// the messages, and a blocked step said once.
#include <string>
#include <vector>

#include "game/movement.h"
#include "platform/program_end.h"
#include "ui/dialogue.h"
#include "ui/font.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/shop.h"
#include "ui/status.h"
#include "ui/title_credits.h"
#include "ui_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class AnnounceTest : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    InstallCodeFont();
    InstallPointer();
  }
  // The hero stands on (13, 10) facing down onto (13, 11), which holds `code`.
  static void FaceCell(int16_t code) {
    Facing = kDown;
    ViewX = 3;
    ViewY = 4;
    MapGrid.Set(13, 11, code);
  }
};

const Lines kMenuItems = {"Talk, Status, Equip, Door, Spell, Item, Search, Quit"};

Lines Joined(Lines first, const Lines& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST_F(AnnounceTest, TheTitleIsHeardLineByLineWithoutItsPaddingBlanks) {
  Keys({"k"});
  TitleScreen();
  EXPECT_EQ(Heard(),
            (Lines{"Welcome To Glimmerbrand--Build 3.0!", "By Nimbleweft (A.K.A Tamsin Greywater)",
                   "This is Build 3.0 of Glimmerbrand. I added Pixel",
                   "scrolling. There is no Midi music in this version",
                   "it will be back in the next build. The GUI is still",
                   "not finished but I am working on it. Enjoy!", "Press any key to start."}));
}

TEST_F(AnnounceTest, TheCreditsAreHeardBeforeTheirKeyWait) {
  std::vector<size_t> counts;
  OnWait([&] { counts.push_back(Heard().size()); });
  Keys({"k"});
  EXPECT_THROW(CreditsScreen(), ProgramExit);
  ASSERT_EQ(Heard().size(), 10u);
  EXPECT_EQ(Heard().front(), "Thanks for Playing Glimmerbrand!");
  EXPECT_EQ(Heard()[1], "Special Thanks:");
  EXPECT_EQ(Heard().back(), "Press any key.");
  EXPECT_EQ(counts, std::vector<size_t>{10});
}

TEST_F(AnnounceTest, ATalkIsHeardAsTheRowsUpToEachKeyWaitWithTheSpeaker) {
  const struct {
    int entry;
    std::string text;
    int keys;
    Lines heard;
  } cases[] = {
      {1, "One*Two&Three*@", 2, {"King: One", "King: Two Three"}},
      {2, "Greetings.*@", 1, {"Advisor: Greetings."}},
      // A fifth row on a new page is heard as any other.
      {1, "A*B*C*D*E*@", 5, {"King: A", "King: B", "King: C", "King: D", "King: E"}},
      // Rows that never wait are heard together, once.
      {1, "A&B&@", 0, {"King: A B"}},
      // Words after the last row marker are never shown, so never heard.
      {1, "Shown*hidden@", 1, {"King: Shown"}},
      {2, "hidden@", 0, {}},
      // Empty rows are typed but say nothing, and do not split what follows.
      {1, "**@", 2, {}},
      {1, "&A*&B*@", 2, {"King: A", "King: B"}},
      // A talk that runs out without an "@" ends as if it had one.
      {1, "A*B", 1, {"King: A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    DialogueLines[c.entry] = c.text;
    FaceCell(static_cast<int16_t>(1000 + c.entry));
    Keys(std::vector<std::string>(c.keys, "k"));
    TalkTo();
    EXPECT_EQ(Heard(), c.heard);
  }
}

TEST_F(AnnounceTest, NoOneToTalkToIsHeard) {
  for (int16_t code : {31, 999, 1101}) {
    SCOPED_TRACE(code);
    SetUp();
    FaceCell(code);
    Keys({"k"});
    TalkTo();
    EXPECT_EQ(Heard(), Lines{"There is no one to talk to there."});
  }
}

TEST_F(AnnounceTest, TheMenuIsHeardOpeningAndTheItemUnderTheCursorAfterEachMove) {
  // Up and Left at the edges move nothing and say nothing.
  Keys({kUpKey, kLeftKey, kRightKey, kRightKey, kDownKey, kDownKey, kDownKey, kDownKey, kLeftKey,
        kUpKey, "m", kEscapeKey});
  CommandMenu();
  EXPECT_EQ(Heard(), Joined(kMenuItems, {"> Talk", "> Spell", "> Item", "> Search", "> Quit",
                                         "> Door", "> Equip"}));
}

TEST_F(AnnounceTest, AfterAnActionTheMenuSaysItsItemAgain) {
  Keys({kDownKey, kDownKey, kSpaceKey, "k", kRightKey, kSpaceKey, "k", "k", kEscapeKey});
  std::vector<size_t> atWaits;
  OnWait([&] { atWaits.push_back(Heard().size()); });
  CommandMenu();
  EXPECT_EQ(Heard(),
            Joined(kMenuItems, {"> Talk", "> Status", "> Equip", "Equip is not programmed yet :(",
                                "> Equip", "> Search", "You search the ground around your feet.",
                                "And find nothing of interest.", "> Search"}));
  // The second line of Search is heard only once the first line's key has come.
  ASSERT_EQ(atWaits.size(), 9u);
  EXPECT_EQ(atWaits[6], 8u);  // waiting on the first line
  EXPECT_EQ(atWaits[7], 9u);  // waiting on the second
}

TEST_F(AnnounceTest, TheShopIsHeardItsGreetingItsChoicesAndItsPointer) {
  SetDefaults();
  // The shop as it is drawn, with its pointer on `item`.
  const auto greeting = [](const std::string& item) {
    return Lines{"Welcome to the Magic Shop.", "What can I do for you?", "Inform, Save, Exit",
                 "> " + item};
  };
  Keys({kUpKey, kDownKey, kDownKey, kDownKey, kUpKey, kUpKey, kSpaceKey, "k", kDownKey, kSpaceKey,
        "k", kDownKey, kDownKey, kSpaceKey});
  MagicShop();
  Lines expected =
      Joined(greeting("Inform"), {"> Save", "> Exit", "> Save", "> Inform",
                                  "Brek, You need 10 More experance points to reach", "Level 2."});
  expected = Joined(expected, greeting("Inform"));
  expected = Joined(expected, {"> Save", "Save is not programmed yet :("});
  expected = Joined(expected, greeting("Save"));  // the pointer stays where it was
  expected = Joined(expected, {"> Exit"});
  EXPECT_EQ(Heard(), expected);
}

TEST_F(AnnounceTest, TheStatusValuesAreHeardOneLineEach) {
  SetDefaults();
  Keys({"k"});
  StatusScreen();
  EXPECT_EQ(Heard(), (Lines{"Hit Points: 30/ 30", "Magic Points: 15/ 15", "Experance Points: 5",
                            "Level: 1", "Agility: 1", "Strength: 5", "Gold: 100"}));
}

TEST_F(AnnounceTest, ABlockedStepIsHeardOnceUntilTheHeroStepsOrMeetsAnotherWall) {
  ViewX = 3;
  ViewY = 4;                  // the hero stands on (13, 10)
  MapGrid.Set(13, 9, -1);     // a wall above
  MapGrid.Set(14, 10, 1001);  // the king to the right
  MapGrid.Set(12, 10, 31);    // open floor to the left
  MapGrid.Set(12, 9, -18);    // and a wall above that
  MapGrid.Set(12, 11, 2000);  // with the shop's counter below it
  const struct {
    Direction way;
    Lines heard;  // what this step adds
  } steps[] = {
      {kUp, {"Blocked."}}, {kUp, {}},  // a held key's repeats against the same wall
      {kUp, {}},           {kRight, {"Someone stands in the way."}},
      {kRight, {}},        {kUp, {"Blocked."}},  // back to the first wall, after another
      {kLeft, {}},                               // a step taken
      {kUp, {"Blocked."}}, {kDown, {"The shop counter is in the way."}},
      {kDown, {}},
  };
  size_t before = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    StepHero(steps[i].way);
    const Lines added(Heard().begin() + static_cast<ptrdiff_t>(before), Heard().end());
    EXPECT_EQ(added, steps[i].heard);
    before = Heard().size();
  }
}

TEST_F(AnnounceTest, TheFontErrorScreenIsHeardLineByLineBeforeItsKeyWait) {
  FontGlyphs('A', 1, 1) = 2;
  std::vector<size_t> atWaits;
  OnWait([&] { atWaits.push_back(Heard().size()); });
  Keys({"k"});
  DrawText("A", 15, 10, 10, 1);
  // Its two empty lines say nothing.
  ASSERT_EQ(Heard().size(), 7u);
  EXPECT_EQ(Heard().front(), "Error in FONTDATA.DAT");
  EXPECT_EQ(Heard()[3], "If you are still having trouble...");
  EXPECT_EQ(Heard().back(), "Program will now continue, but may exhibit erratic behavior...");
  EXPECT_EQ(atWaits, std::vector<size_t>{7});
}

}  // namespace
