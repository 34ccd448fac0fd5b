// Scripted plays of the interface through the headless runner: the title page, the command
// menu and its cursor, the message screens, the status window, the magic shop, a talk with a
// page change, the no-one message, Quit, and a damaged font file. Texts are checked in the PNGs
// against the glyphs of the font files the game reads.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/rom_font_data.h"
#include "play/play_data.h"
#include "play/play_support.h"

namespace {

// The start of every play: past the title, onto the first view of the overworld.
constexpr std::string_view kPastTitle = "snap:title\nx\nsnap:map\n";

// ---- the plays ----

TEST(UiPlay, TheTitlePageIsYellowAndWhiteInTheDefaultPalette) {
  // The script takes the "title" snapshot before its first key, so the page is seen as it waits;
  // the key x then leads on to the "map" snapshot used at the end of the test.
  const PlayRun run = Play(kPastTitle);
  const RgbImage png = LoadSnapshotPng(run.outDir, "title");
  const Snapshot snap = LoadSnapshot(run.outDir, "title");
  ASSERT_EQ(snap.String("mode"), "graphics");
  // An ASSERT inside the loop stops at the first differing entry and prints its index, instead of
  // reporting up to 256 failures for one wrong palette.
  for (int i = 0; i < 256; ++i) {
    const Rgb& d = DefaultPalette()[i];
    ASSERT_EQ(snap.palette.at(i), (std::array<int, 3>{d.r, d.g, d.b})) << i;
  }
  // The default palette has just been confirmed, so these two colours can be written out as
  // triples. Later tests run in the game's palette and look their colours up through Shown.
  const uint32_t yellow = Widen({63, 63, 21}), white = Widen({63, 63, 63});
  EXPECT_TRUE(ShowsText(png, "Welcome To Glimmerbrand--Build 3.0!", 55, 10, yellow));
  EXPECT_TRUE(ShowsText(png, "By Nimbleweft (A.K.A Tamsin Greywater)", 46, 20, yellow));
  EXPECT_TRUE(ShowsText(png, "  This is Build 3.0 of Glimmerbrand. I added Pixel  ", 1, 50, white));
  EXPECT_TRUE(ShowsText(png, "scrolling. There is no Midi music in this version ", 1, 60, white));
  EXPECT_TRUE(ShowsText(png, "it will be back in the next build. The GUI is still", 1, 70, white));
  EXPECT_TRUE(ShowsText(png, "not finished but I am working on it. Enjoy!", 1, 80, white));
  EXPECT_TRUE(ShowsText(png, "Press any key to start.", 91, 160, yellow));
  EXPECT_EQ(png.At(0, 0), 0u);
  // The map follows in the game's own palette.
  EXPECT_EQ(LoadSnapshot(run.outDir, "map").String("map"), "maps\\gwendor.map");
}

TEST(UiPlay, TheMenuOpensOnTalkAndItsCursorStopsAtTheEdges) {
  // The path goes Talk, Door, Quit, Search, Equip, with one extra press at the top, left, bottom
  // and right edges. A cursor that wrapped round would therefore show up in the snapshot taken
  // right after the extra press.
  const std::string script = std::string(kPastTitle) +
                             "esc\nsnap:open\n"
                             "up\nsnap:up_at_top\nleft\nsnap:left_at_left\n"
                             "down\ndown\ndown\nsnap:door\ndown\nsnap:down_at_bottom\n"
                             "right\nsnap:quit\nright\nsnap:right_at_right\n"
                             "up\nsnap:search\nleft\nsnap:equip\n"
                             "esc\nsnap:closed\n";
  const PlayRun run = Play(script);
  const RgbImage open = LoadSnapshotPng(run.outDir, "open");
  const Snapshot snap = LoadSnapshot(run.outDir, "open");
  // Index 15 is resolved through the palette stored in the snapshot, because the PNG holds final
  // colours and not palette indices.
  const uint32_t white = Shown(snap, 15);
  const struct {
    const char* label;
    int x, y;
  } items[] = {{"Talk", 19, 8},  {"Status", 19, 16}, {"Equip", 19, 24},  {"Door", 19, 32},
               {"Spell", 75, 8}, {"Item", 75, 16},   {"Search", 75, 24}, {"Quit", 75, 32}};
  for (const auto& item : items) EXPECT_TRUE(ShowsText(open, item.label, item.x, item.y, white));
  // These four points pin the menu box: the frame colour at two opposite corners, a shade just
  // inside the frame, and the fill below the last row of labels.
  EXPECT_EQ(open.At(0, 0), Shown(snap, 24));
  EXPECT_EQ(open.At(115, 45), Shown(snap, 24));
  EXPECT_EQ(open.At(2, 2), Shown(snap, 30));
  EXPECT_EQ(open.At(50, 42), Shown(snap, 1));
  EXPECT_TRUE(PointerAt(open, snap, 8, 8));

  // The edges change nothing on the screen.
  EXPECT_TRUE(SamePicture(open, LoadSnapshotPng(run.outDir, "up_at_top")));
  EXPECT_TRUE(SamePicture(open, LoadSnapshotPng(run.outDir, "left_at_left")));
  // The cursor is already on Door after three downs, so a fourth must leave the picture as it was.
  // The same holds for a second right on Quit below.
  EXPECT_TRUE(SamePicture(LoadSnapshotPng(run.outDir, "door"),
                          LoadSnapshotPng(run.outDir, "down_at_bottom")));
  EXPECT_TRUE(SamePicture(LoadSnapshotPng(run.outDir, "quit"),
                          LoadSnapshotPng(run.outDir, "right_at_right")));
  const struct {
    const char* snap;
    int x, y;
  } cursors[] = {{"open", 8, 8},   {"door", 8, 32},    {"down_at_bottom", 8, 32},
                 {"quit", 66, 32}, {"search", 66, 24}, {"equip", 8, 24}};
  // The state and the picture are checked separately: the numbers show where the game believes the
  // cursor is, PointerAt shows where it was drawn. The two columns put the pointer at x 8 and 66,
  // the rows at y 8 to 32 in steps of 8.
  for (const auto& c : cursors) {
    const Snapshot s = LoadSnapshot(run.outDir, c.snap);
    EXPECT_EQ(s.Number("CursorX"), c.x) << c.snap;
    EXPECT_EQ(s.Number("CursorY"), c.y) << c.snap;
    EXPECT_TRUE(PointerAt(LoadSnapshotPng(run.outDir, c.snap), s, c.x, c.y)) << c.snap;
  }
  // Escape leaves; the main loop's redraw takes the menu away.
  const Snapshot closed = LoadSnapshot(run.outDir, "closed");
  // Exactly one more draw than at "open" also proves that none of the cursor moves in between
  // redrew the view.
  EXPECT_EQ(closed.Number("draws"), snap.Number("draws") + 1);
  EXPECT_FALSE(ShowsText(LoadSnapshotPng(run.outDir, "closed"), "Talk", 19, 8, white));
}

TEST(UiPlay, EachMessageScreenWaitsForItsKeysAndTheMenuComesBack) {
  // One case for each menu item that answers with a plain message. Talk, Status and Quit behave
  // differently and have tests of their own.
  const struct {
    const char* path;  // keys from "Talk" to the item
    const char* first;
    // Empty for a screen of one line. This field decides how many keys the script sends and which
    // snapshot shows the menu again.
    const char* second;
    // Where the pointer must stand after the message, namely on the item just used and not back on
    // Talk.
    int cursorX, cursorY;
  } cases[] = {
      {"down down", "Equip is not programmed yet :(", "", 8, 24},
      {"down down down", "There is no door in that direction.", "", 8, 32},
      {"right", "You know no spells.", "", 66, 8},
      {"right down", "You aren't holding anything.", "", 66, 16},
      {"right down down", "You search the ground around your feet.",
       "And find nothing of interest.", 66, 24},
  };
  for (const auto& c : cases) {
    const bool two = *c.second != '\0';
    // With one line, the first k already closes the message, so "line2" shows the menu again. With
    // two lines, as for Search, that k brings up the second line and another k leads to "back".
    // The closing esc leaves the menu.
    const std::string script = std::string(kPastTitle) + "esc\n" + c.path +
                               "\nsnap:before\nspace\nsnap:line1\nk\nsnap:line2\n" +
                               (two ? "k\nsnap:back\n" : "") + "esc\n";
    const PlayRun run = Play(script);
    const Snapshot before = LoadSnapshot(run.outDir, "before");
    const uint32_t white = Shown(before, 15);
    const RgbImage line1 = LoadSnapshotPng(run.outDir, "line1");
    EXPECT_TRUE(ShowsText(line1, c.first, 5, 145, white)) << c.first;
    // The message window spans the full width of the picture: its frame starts at x 0, and its
    // right edge is two pixels of different shades at x 318 and 319.
    EXPECT_EQ(line1.At(0, 140), Shown(before, 24));
    EXPECT_EQ(line1.At(319, 160), Shown(before, 28));
    EXPECT_EQ(line1.At(318, 160), Shown(before, 30));
    // Names the snapshot taken after the last key of this case, so that the checks below serve
    // both kinds of screen.
    const std::string backName = two ? "back" : "line2";
    if (two) {
      const RgbImage line2 = LoadSnapshotPng(run.outDir, "line2");
      EXPECT_TRUE(ShowsText(line2, c.first, 5, 145, white));
      EXPECT_TRUE(ShowsText(line2, c.second, 5, 155, white));
      EXPECT_EQ(LoadSnapshot(run.outDir, "line2").Number("draws"), before.Number("draws"))
          << "the view returns only after the second key";
      // The second line must not be there before the first key, otherwise the two lines would have
      // appeared together.
      EXPECT_FALSE(ShowsText(line1, c.second, 5, 155, white));
    }
    // After the last key: the view again, the menu on top, the cursor on the item used.
    const Snapshot back = LoadSnapshot(run.outDir, backName);
    const RgbImage backPng = LoadSnapshotPng(run.outDir, backName);
    // One draw and no more: closing the message redraws the view once, and the menu is put on top
    // of it without a second redraw.
    EXPECT_EQ(back.Number("draws"), before.Number("draws") + 1) << c.first;
    EXPECT_EQ(back.Number("RedrawMenu"), 0);
    EXPECT_FALSE(ShowsText(backPng, c.first, 5, 145, white)) << c.first;
    EXPECT_TRUE(ShowsText(backPng, "Talk", 19, 8, white));
    EXPECT_TRUE(PointerAt(backPng, back, c.cursorX, c.cursorY)) << c.first;
  }
}

TEST(UiPlay, StatusShowsSevenLinesUntilAKey) {
  const PlayRun run = Play(std::string(kPastTitle) +
                           "esc\ndown\nsnap:before\nspace\nsnap:status\nk\nsnap:back\nesc\n");
  const Snapshot snap = LoadSnapshot(run.outDir, "status");
  const RgbImage png = LoadSnapshotPng(run.outDir, "status");
  const uint32_t white = Shown(snap, 15);
  const char* lines[] = {"Hit Points: 30/ 30", "Magic Points: 15/ 15", "Experance Points: 5",
                         "Level: 1",           "Agility: 1",           "Strength: 5",
                         "Gold: 100"};
  // The rows are 10 pixels apart, so "Hit Points" is at y 5 and "Gold", with i = 6, at y 65. The
  // values are those of a new game, as the script does nothing that could change them.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(ShowsText(png, lines[i], 130, 5 + 10 * i, white));
  EXPECT_EQ(png.At(125, 0), Shown(snap, 24));
  EXPECT_EQ(png.At(280, 78), Shown(snap, 24));
  // The times can be compared for exact equality, since typed text moves the clock on by about 12
  // ms a character and untyped text must not move it at all.
  EXPECT_EQ(snap.Real("time_ms"), LoadSnapshot(run.outDir, "before").Real("time_ms"))
      << "the lines are not typed";
  const Snapshot back = LoadSnapshot(run.outDir, "back");
  EXPECT_EQ(back.Number("draws"), snap.Number("draws") + 1);
  const RgbImage backPng = LoadSnapshotPng(run.outDir, "back");
  EXPECT_FALSE(ShowsText(backPng, lines[0], 130, 5, white));
  // Status is the second item, so the pointer must be back at y 16 and not at the top.
  EXPECT_TRUE(PointerAt(backPng, back, 8, 16));
}

TEST(UiPlay, TheShopInformsSavesAndExits) {
  // One visit covers the whole shop: up at the first item and esc must do nothing, then Inform,
  // Save and Exit are used in turn. The order matters, because the pointer stays on the item last
  // used and the next down starts from there.
  const PlayRun run = Play(std::string(kPastTitle) +
                           "m\nsnap:shop\nup\nsnap:up_at_inform\nesc\nsnap:esc_ignored\n"
                           "space\nsnap:inform\nk\nsnap:shop_again\n"
                           "down\nsnap:on_save\nspace\nsnap:save\nk\nsnap:save_back\n"
                           "down\nsnap:on_exit\ndown\nsnap:down_at_exit\nspace\nsnap:left\n");
  const Snapshot shop = LoadSnapshot(run.outDir, "shop");
  const uint32_t white = Shown(shop, 15);
  // Checks a complete shop screen with the pointer at the given height: 95 for Inform, 105 for
  // Save, 115 for Exit. It uses EXPECT throughout, so one wrong detail does not hide the others,
  // and the snapshot's name is added to tell the calls apart.
  const auto showsShop = [&](const std::string& name, int pointerY) {
    const RgbImage png = LoadSnapshotPng(run.outDir, name);
    const Snapshot snap = LoadSnapshot(run.outDir, name);
    EXPECT_TRUE(ShowsText(png, "Welcome to the Magic Shop.", 5, 145, white)) << name;
    EXPECT_TRUE(ShowsText(png, "What can I do for you?", 5, 155, white)) << name;
    EXPECT_TRUE(ShowsText(png, "Inform", 239, 95, white)) << name;
    EXPECT_TRUE(ShowsText(png, "Save", 239, 105, white)) << name;
    EXPECT_TRUE(ShowsText(png, "Exit", 239, 115, white)) << name;
    EXPECT_EQ(png.At(225, 90), Shown(snap, 24)) << name;
    EXPECT_TRUE(PointerAt(png, snap, 230, pointerY)) << name;
    // In the shop CursorY holds the pointer's horizontal position and CursorX its vertical one,
    // the reverse of the command menu. Code that reads these two must know which screen is up.
    EXPECT_EQ(snap.Number("CursorY"), 230) << name;
    EXPECT_EQ(snap.Number("CursorX"), pointerY) << name;
  };
  showsShop("shop", 95);
  EXPECT_TRUE(SamePicture(LoadSnapshotPng(run.outDir, "shop"),
                          LoadSnapshotPng(run.outDir, "up_at_inform")));
  EXPECT_TRUE(
      SamePicture(LoadSnapshotPng(run.outDir, "shop"), LoadSnapshotPng(run.outDir, "esc_ignored")));

  const RgbImage inform = LoadSnapshotPng(run.outDir, "inform");
  EXPECT_TRUE(ShowsText(inform, "Brek, You need 10 More experance points to reach", 5, 145, white));
  EXPECT_TRUE(ShowsText(inform, "Level 2.", 5, 155, white));
  // Typed: 48 + 8 characters at one 12 ms pause each.
  const double typed = LoadSnapshot(run.outDir, "inform").Real("time_ms") - shop.Real("time_ms");
  // 56 characters give about 672.8 ms. The margin of 1.8 ms is far below one pause, so a single
  // character too many or too few fails the test. The ignored up and esc lie within this span as
  // well and must cost no time.
  EXPECT_NEAR(typed, 56 * 12.0149, 1.8);
  showsShop("shop_again", 95);

  showsShop("on_save", 105);
  const RgbImage save = LoadSnapshotPng(run.outDir, "save");
  EXPECT_TRUE(ShowsText(save, "Save is not programmed yet :(", 5, 145, white));
  EXPECT_EQ(LoadSnapshot(run.outDir, "save").Real("time_ms"),
            LoadSnapshot(run.outDir, "on_save").Real("time_ms"))
      << "the Save message is not typed";
  EXPECT_EQ(LoadSnapshot(run.outDir, "save").Number("draws"), shop.Number("draws"))
      << "the Save message keeps the view";
  // After the message the greeting is back and the pointer is still on Save, not reset to Inform.
  showsShop("save_back", 105);

  showsShop("on_exit", 115);
  EXPECT_TRUE(SamePicture(LoadSnapshotPng(run.outDir, "on_exit"),
                          LoadSnapshotPng(run.outDir, "down_at_exit")));
  // Exit: the main loop redraws the view at once.
  const Snapshot left = LoadSnapshot(run.outDir, "left");
  // Compared with the first shop snapshot, so the whole visit, both messages included, may cause
  // just the one redraw that follows Exit.
  EXPECT_EQ(left.Number("draws"), shop.Number("draws") + 1);
  EXPECT_EQ(left.Number("KeyHandled"), 0);
  EXPECT_FALSE(ShowsText(LoadSnapshotPng(run.outDir, "left"), "Inform", 239, 95, white));
}

TEST(UiPlay, NoOneToTalkToIsTypedInAbout0Point4Seconds) {
  const PlayRun run =
      Play(std::string(kPastTitle) + "esc\nsnap:menu\nspace\nsnap:noone\nk\nsnap:back\nesc\n");
  const Snapshot menu = LoadSnapshot(run.outDir, "menu");
  const Snapshot noone = LoadSnapshot(run.outDir, "noone");
  const RgbImage png = LoadSnapshotPng(run.outDir, "noone");
  EXPECT_TRUE(ShowsText(png, "There is no one to talk to there.", 5, 145, Shown(noone, 15)));
  // The sentence has 33 characters, which makes about 396.5 ms, the 0.4 seconds of the test's
  // name.
  EXPECT_NEAR(noone.Real("time_ms") - menu.Real("time_ms"), 33 * 12.0149, 1.8);
  const Snapshot back = LoadSnapshot(run.outDir, "back");
  EXPECT_EQ(back.Number("draws"), noone.Number("draws") + 1);
  EXPECT_TRUE(PointerAt(LoadSnapshotPng(run.outDir, "back"), back, 8, 8));
}

TEST(UiPlay, QuitShowsTheCreditsAndEndsWithStatusZero) {
  // Right moves from Talk to Spell and three downs lead to Quit. The lines after "credits" are
  // bait: a game that went on running would take them and leave a "never" snapshot behind.
  const PlayRun run = Play(std::string(kPastTitle) +
                           "esc\nright\ndown\ndown\ndown\nsnap:on_quit\nspace\nsnap:credits\n"
                           "up\nsnap:never\n");
  EXPECT_EQ(run.status, 0);
  const Snapshot snap = LoadSnapshot(run.outDir, "credits");
  const RgbImage png = LoadSnapshotPng(run.outDir, "credits");
  EXPECT_TRUE(ShowsText(png, "Thanks for Playing Glimmerbrand!", 64, 10, Shown(snap, 14)));
  EXPECT_TRUE(ShowsText(png, "Special Thanks:", 1, 60, Shown(snap, 12)));
  EXPECT_TRUE(ShowsText(png, "Press any key.", 76, 170, Shown(snap, 12), 2));
  // The credits are drawn in the game's palette.
  const Snapshot map = LoadSnapshot(run.outDir, "map");
  // The map was shown in the game's palette, so equality with it rules out a return to the default
  // palette for the credits.
  EXPECT_EQ(snap.palette, map.palette);
  // Seven lines of thanks, alternating white and yellow, the last two yellow.
  const int colours[] = {15, 14, 15, 14, 15, 14, 14};
  for (int i = 0; i < 7; ++i) {
    bool ink = false;
    for (int x = 1; x < 320 && !ink; ++x)
      for (int y = 71 + 10 * i; y <= 78 + 10 * i && !ink; ++y)
        ink = png.At(x, y) == Shown(snap, colours[i]);
    EXPECT_TRUE(ink) << "thanks line " << i + 1;
  }
  // The program ended there: its last picture is the credits page, no view was drawn after
  // them, and the script's last batch was never taken.
  const Snapshot end = LoadSnapshot(run.outDir, "end");
  // No line of the script asks for "end"; it holds the state and picture at the close of the run.
  // The same draw count and the same picture show that nothing was drawn after the credits.
  EXPECT_EQ(end.Number("draws"), snap.Number("draws"));
  EXPECT_TRUE(SamePicture(png, LoadSnapshotPng(run.outDir, "end")));
  // Snapshots are stored under their name in the run's output directory, so a file that cannot be
  // opened means the snapshot was not taken.
  EXPECT_FALSE(std::ifstream(run.outDir + "/never.json").good());
}

bool RowBlank(const RgbImage& png, int y, uint32_t colour) {
  for (int py = y + 1; py <= y + 8; ++py)
    for (int px = 5; px < 319; ++px)
      if (png.At(px, py) == colour) return false;
  return true;
}

TEST(UiPlay, TheKingsTalkTurnsItsPageAfterTheFourthRow) {
  // The king's talk: a row and its key, three rows running on to the first page's end, then a
  // new page.
  const auto rows = TalkRows(1);
  // The rows come from the game's data, and the rest of the test depends on their order. ASSERT
  // stops here if the talk has changed, before rows 0 to 4 are used by index.
  ASSERT_GE(rows.size(), 6u);
  ASSERT_EQ(rows[0].marker, '*');
  ASSERT_EQ(rows[1].marker, '&');
  ASSERT_EQ(rows[2].marker, '&');
  ASSERT_EQ(rows[3].marker, '*');
  ASSERT_EQ(rows[4].marker, '*');
  ASSERT_EQ(rows.back().marker, '@');

  // From the start along the map's shortest way to the cell below the castle gate (38, 34) and
  // up into it; inside, straight up the hall to the king. One key a line, as a held key would
  // walk.
  const MapFile gwendor = ReadMap(DataPath("maps/gwendor.map"));
  std::string script(kPastTitle);
  // The start cell is worked out from the view's corner in the map file, 10 cells across and 6
  // down. An empty route would mean there is no way to the gate, hence the ASSERT.
  std::string walk = Route(gwendor, {gwendor.viewX + 10, gwendor.viewY + 6}, {38, 35});
  ASSERT_FALSE(walk.empty());
  // Route separates its keys with spaces, which would make them one script line; newlines turn
  // them into one line per key.
  for (char& c : walk) c = c == ' ' ? '\n' : c;
  script += walk + "\nup\nsnap:gate\n";
  for (int i = 0; i < 11; ++i) script += "up\n";
  // Esc opens the menu on Talk and space starts the talk. "row1" is taken at the first wait,
  // "page1" at the second, when the page is full, and "page2" at the third.
  script += "snap:before_king\nesc\nspace\nsnap:row1\nk\nsnap:page1\nk\nsnap:page2\n";
  // Then keys until the talk ends and the menu is back.
  for (int i = 0; i < 8; ++i) script += "k\nsnap:later" + std::to_string(i) + "\n";
  const PlayRun run = Play(script);
  const Snapshot gate = LoadSnapshot(run.outDir, "gate");
  ASSERT_EQ(gate.String("map"), "maps\\castle1.map");
  const Snapshot before = LoadSnapshot(run.outDir, "before_king");
  // The hall was walked upwards, so the player must be facing the king before the talk is tried.
  // If not, the failure is in the walk and not in the talk.
  ASSERT_EQ(before.Number("Facing"), 1);
  const uint32_t white = Shown(before, 15);

  const RgbImage row1 = LoadSnapshotPng(run.outDir, "row1");
  EXPECT_TRUE(ShowsText(row1, rows[0].text, 5, 145, white));
  // The second row must still be empty, which proves that the "*" of the first row stopped the
  // typing.
  EXPECT_TRUE(RowBlank(row1, 155, white));
  const RgbImage page1 = LoadSnapshotPng(run.outDir, "page1");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsText(page1, rows[i].text, 5, 145 + 10 * i, white));
  const RgbImage page2 = LoadSnapshotPng(run.outDir, "page2");
  EXPECT_TRUE(ShowsText(page2, rows[4].text, 5, 145, white));
  // The new page starts at the top with one row, and nothing of the four old rows may remain below
  // it.
  for (int y : {155, 165, 175}) EXPECT_TRUE(RowBlank(page2, y, white)) << y;
  // The second and third rows ran on without a key: typed back to back before the wait.
  const size_t typedChars = rows[1].text.size() + rows[2].text.size() + rows[3].text.size();
  EXPECT_NEAR(LoadSnapshot(run.outDir, "page1").Real("time_ms") -
                  LoadSnapshot(run.outDir, "row1").Real("time_ms"),
              typedChars * 12.0149, 1.8);

  // One wait a "*" row; the talk ends after the key of the last, when the view returns with
  // the menu on "Talk".
  int waits = 0;
  // Counts the keys the talk needs, as rows marked "&" run on without one.
  for (const auto& row : rows) waits += row.marker == '*';
  ASSERT_GE(waits, 3);
  // The first three waits are used up by "row1", "page1" and "page2". The talk's end is in "later"
  // plus waits - 3, and the last such snapshot is "later7", so at most 10 waits fit. A longer talk
  // needs more keys in the script.
  ASSERT_LE(waits, 3 + 7);
  // With 5 waits, for example, "later0" and "later1" show waits 4 and 5, and "later2" is the first
  // picture after the end. Until then the view must not be redrawn.
  for (int i = 0; i < waits - 3; ++i) {
    EXPECT_EQ(LoadSnapshot(run.outDir, "later" + std::to_string(i)).Number("draws"),
              before.Number("draws"))
        << "still talking at wait " << i + 4;
  }
  const std::string endName = "later" + std::to_string(waits - 3);
  const Snapshot ended = LoadSnapshot(run.outDir, endName);
  EXPECT_EQ(ended.Number("draws"), before.Number("draws") + 1);
  EXPECT_EQ(ended.Number("RedrawMenu"), 0);
  const RgbImage png = LoadSnapshotPng(run.outDir, endName);
  EXPECT_TRUE(PointerAt(png, ended, 8, 8));
  EXPECT_TRUE(ShowsText(png, "Talk", 19, 8, white));
  // The "@" row closes the list, so the last spoken row is the one before it. Which line of the
  // window it stood on depends on the data, so it is looked for on all four.
  const std::string& lastRow = rows[rows.size() - 2].text;
  for (int y : {145, 155, 165, 175}) EXPECT_FALSE(ShowsText(png, lastRow, 5, y, white)) << y;
}

// The eight-by-fourteen text of the message mode at PrintText's row and column (from 1).
::testing::AssertionResult ShowsConsoleText(const RgbImage& png, std::string_view text, int row,
                                            uint32_t colour) {
  // The full row of 80 cells is compared, with spaces after the end of the text. Leftover
  // characters to the right therefore fail, and an empty text demands an empty row.
  for (size_t i = 0; i < 80; ++i) {
    // The cast keeps a character above 127 from becoming a negative index into the font table.
    const int code = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    for (int r = 0; r < 14; ++r)
      for (int c = 0; c < 8; ++c) {
        // The highest bit of a glyph's byte is its leftmost pixel, so column 0 reads bit 7. Codes
        // from 128 up are not looked up in the table and are expected to be blank.
        const bool ink = code < 128 && ((kRomFont8x14[code][r] >> (7 - c)) & 1);
        const uint32_t pixel = png.At(static_cast<int>(i) * 8 + c, (row - 1) * 14 + r);
        // Fails on missing ink, on ink where none belongs, and on a background pixel that is not
        // black. The last catches stray text in another colour.
        if ((pixel == colour) != ink || (!ink && pixel != 0)) {
          return ::testing::AssertionFailure() << "row " << row << " '" << text << "' cell " << i;
        }
      }
  }
  return ::testing::AssertionSuccess();
}

TEST(UiPlay, ADamagedGlyphBringsUpTheErrorScreenAndTheGameGoesOnInTheDefaultPalette) {
  // The top-left cell of "W" becomes 2. "W" opens the title and both lines of the shop's
  // greeting.
  const std::string data = CopyOfData("font-error");
  const std::string font = ReadWholeFile(data + "/fontdata.dat");
  const size_t cell = GlyphField('W');  // row 1, column 1
  // The edit must change an ink cell, or the later checks would rest on a wrong idea of the file's
  // layout. It is made in a copy of the data, so the other tests keep the intact font.
  ASSERT_EQ(NumberFields(font).at(cell), "1") << "the W's top-left cell is ink";
  EditField(data + "/fontdata.dat", cell, "2");

  // The title meets the bad glyph once, so one x leads on to it. The shop's greeting meets it
  // twice, once in each line, and needs two. Two downs and space then leave by Exit.
  const PlayRun run = Play(
      "snap:title_error\nx\nsnap:title\nx\nsnap:map\n"
      "m\nsnap:shop_error\nx\nsnap:shop_error2\nx\nsnap:shop\n"
      "down\ndown\nspace\nsnap:after\n",
      data);
  for (const char* name : {"title_error", "shop_error", "shop_error2"}) {
    const Snapshot snap = LoadSnapshot(run.outDir, name);
    EXPECT_EQ(snap.String("mode"), "message") << name;
    const RgbImage png = LoadSnapshotPng(run.outDir, name);
    // The console check reads 80 cells of 8 pixels, so a narrower picture has to stop the test
    // before any pixel is read.
    ASSERT_EQ(png.width, 640);
    const uint32_t red = Widen({42, 0, 0});
    const std::string lines[] = {
        "Error in FONTDATA.DAT",
        "This could be the result of unauthorized tampering with the file.",
        "To fix: edit FONTDATA.DAT; make sure only 1's, 0's, and commas are there.",
        "",
        "If you are still having trouble...",
        "Send email to: fonts@glimmerbrand.example",
        "to obtain a fresh copy of the file",
        "",
        "Program will now continue, but may exhibit erratic behavior...",
        "",
    };
    // The blank rows are checked too, so the message must keep its spacing and nothing from an
    // earlier screen may show through.
    for (int row = 1; row <= 10; ++row)
      EXPECT_TRUE(ShowsConsoleText(png, lines[row - 1], row, red)) << name;
  }
  // The count runs on through the whole play: one bell for the title's error and one more for each
  // of the shop's two.
  EXPECT_EQ(LoadSnapshot(run.outDir, "title_error").Number("bells"), 1);
  EXPECT_EQ(LoadSnapshot(run.outDir, "shop_error").Number("bells"), 2);
  EXPECT_EQ(LoadSnapshot(run.outDir, "shop_error2").Number("bells"), 3);

  // Back in the graphics mode the title goes on over the cleared screen, without the bad cell.
  const Snapshot title = LoadSnapshot(run.outDir, "title");
  EXPECT_EQ(title.String("mode"), "graphics");
  const RgbImage titlePng = LoadSnapshotPng(run.outDir, "title");
  // The damaged "W" is left out of the comparison. The rest of the line must keep its place, 6
  // pixels further right at x 61 instead of 55, as if the letter had been drawn normally.
  EXPECT_TRUE(
      ShowsText(titlePng, "elcome To Glimmerbrand--Build 3.0!", 61, 10, Widen({63, 63, 21})));
  EXPECT_TRUE(ShowsText(titlePng, "Press any key to start.", 91, 160, Widen({63, 63, 21})));

  // After the shop's error the game carries on in the default palette, map view included.
  for (const char* name : {"shop", "after"}) {
    const Snapshot snap = LoadSnapshot(run.outDir, name);
    for (int i = 0; i < 256; ++i) {
      const Rgb& d = DefaultPalette()[i];
      ASSERT_EQ(snap.palette.at(i), (std::array<int, 3>{d.r, d.g, d.b})) << name << " " << i;
    }
  }
  // Without this check the loop above could pass even if the game's palette had never been set.
  // The map before the error must have had different colours.
  EXPECT_NE(LoadSnapshot(run.outDir, "map").palette, LoadSnapshot(run.outDir, "after").palette);
  const Snapshot after = LoadSnapshot(run.outDir, "after");
  EXPECT_EQ(after.String("mode"), "graphics");
  // One draw more than at "map" is the redraw on leaving the shop, so the error screens themselves
  // added none.
  EXPECT_EQ(after.Number("draws"), LoadSnapshot(run.outDir, "map").Number("draws") + 1);
  // The greeting's second line without its "W", starting 6 pixels past the usual x of 5. It shows
  // that the shop went on drawing after the second error.
  EXPECT_TRUE(ShowsText(LoadSnapshotPng(run.outDir, "shop"), "hat can I do for you?", 11, 155,
                        Widen({63, 63, 63})));
}

}  // namespace
