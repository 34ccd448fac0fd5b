// The title and credits pages, the stats and portrait panels, the masked sprite, the number
// magnitude and the wipe.
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/program_end.h"
#include "platform/text_output.h"
#include "ui/panels.h"
#include "ui/title_credits.h"
#include "ui_fixture.h"

namespace {

using ScreensTest = UiTest;

// These tests draw a page, panel or sprite and read it back from Screen, either as single pixels
// or as text through the fixture's code font. A page that waits for a key is examined inside
// OnWait, which runs before the scripted key is handed over, so both must be set up before the
// page is called. One scripted key also pins the number of waits, because a second wait would
// throw OutOfKeys.
struct Line {
  std::string text;
  int colour, x, y;
};

// Position and colour are copied from the expectation, so only the text can differ. A line drawn
// in another colour still fails, because ReadText stops at the first cell whose marker pixel is
// not in the requested colour.
std::vector<Line> Shown(const std::vector<Line>& expected) {
  std::vector<Line> shown;
  for (const Line& line : expected)
    shown.push_back({UiTest::ReadText(line.x, line.y, line.colour), line.colour, line.x, line.y});
  return shown;
}
bool operator==(const Line& a, const Line& b) { return a.text == b.text; }
std::ostream& operator<<(std::ostream& out, const Line& l) { return out << "'" << l.text << "'"; }

TEST_F(ScreensTest, TheTitlePageInTheDefaultPaletteWaitsForAnyKey) {
  InstallCodeFont();
  const std::vector<Line> lines = {
      {"Welcome To Glimmerbrand--Build 3.0!", 14, 55, 10},
      {"By Nimbleweft (A.K.A Tamsin Greywater)", 14, 46, 20},
      {"  This is Build 3.0 of Glimmerbrand. I added Pixel  ", 15, 1, 50},
      {"scrolling. There is no Midi music in this version ", 15, 1, 60},
      {"it will be back in the next build. The GUI is still", 15, 1, 70},
      {"not finished but I am working on it. Enjoy!", 15, 1, 80},
      {"Press any key to start.", 14, 91, 160},
  };
  Screen.fill(3);
  std::vector<Line> shown;
  OnWait([&] { shown = Shown(lines); });
  Keys({kRightKey});
  TitleScreen();
  EXPECT_EQ(shown, lines);
  EXPECT_EQ(Pixel(0, 0), 0) << "the page starts from a cleared screen";
  EXPECT_EQ(CurrentPalette(), DefaultPalette());
}

TEST_F(ScreensTest, TheCreditsKeepTheGamesPaletteAndEndTheProgram) {
  InstallCodeFont();
  // Entry 14 is moved off its default, so a page that reloaded the default palette would be
  // noticed.
  SetPaletteEntry(14, 1, 2, 3);
  std::vector<Line> shown;
  const std::vector<Line> fixedLines = {{"Thanks for Playing Glimmerbrand!", 14, 64, 10},
                                        {"Special Thanks:", 12, 1, 60}};
  std::vector<std::string> thanks;
  Rgb yellowWhileShown{};
  OnWait([&] {
    shown = Shown(fixedLines);
    // Rows 70, 90 and 110 are read in colour 15, rows 80, 100, 120 and 130 in 14. The sixth line,
    // at 120, runs on into the seventh, and both are in 14.
    for (int y = 70; y <= 130; y += 10)
      thanks.push_back(ReadText(1, y, y == 130 || y % 20 == 0 ? 14 : 15));
    yellowWhileShown = GetPaletteEntry(14);
  });
  Keys({"x"});
  EXPECT_EQ(ExitStatus([] { CreditsScreen(); }), 0);
  EXPECT_EQ(shown, fixedLines);
  EXPECT_EQ(yellowWhileShown, (Rgb{1, 2, 3}));
  // Seven thanks: a name, a colon and the reason; the sixth lists names and runs on with "and".
  ASSERT_EQ(thanks.size(), 7u);
  size_t longest = 0;
  for (size_t i = 0; i < thanks.size(); ++i) {
    // 53 whole cells fit on a 320-pixel row from x 1: 1 + 53 * 6 = 319.
    EXPECT_LE(thanks[i].size(), 53u) << thanks[i];
    longest = std::max(longest, thanks[i].size());
    if (i != 5) {
      EXPECT_NE(thanks[i].find(": "), std::string::npos) << thanks[i];
    }
  }
  EXPECT_EQ(longest, 45u);
  EXPECT_EQ(thanks[5].substr(thanks[5].size() - 4), " and");
  EXPECT_EQ(thanks[5].find(':'), std::string::npos);
  EXPECT_EQ(ActiveMode(), DisplayMode::Console);
}

TEST_F(ScreensTest, TheCreditsPromptIsCentredAtScale2) {
  // The prompt at scale 2: its first cell starts at x 76, row 170 rounded to 170, rows 172..187.
  for (int column = 1; column <= 6; ++column)
    for (int row = 1; row <= 8; ++row) FontGlyphs('P', row, column) = 1;
  Keys({"x"});
  EXPECT_THROW(CreditsScreen(), ProgramExit);
  // A solid 6x8 glyph at scale 2 covers 12x16 pixels, x 76..87 and y 172..187. Two opposite
  // corners are probed, then the pixels just left of and just above the first.
  EXPECT_EQ(Pixel(76, 172), 12);
  EXPECT_EQ(Pixel(87, 187), 12);
  EXPECT_EQ(Pixel(75, 172), 0);
  EXPECT_EQ(Pixel(76, 171), 0);
}

TEST_F(ScreensTest, TheStatsPanelShowsFourNumbersOverTheEmptyPortrait) {
  InstallCodeFont();
  SetDefaults();
  Screen.fill(0);
  StatsPanel();
  EXPECT_EQ(ReadText(5, 5), "HP: 30");
  EXPECT_EQ(ReadText(5, 15), "MP: 15");
  EXPECT_EQ(ReadText(5, 25), "XP: 5");
  EXPECT_EQ(ReadText(5, 35), "LEV: 1");
  // The portrait's frame; its never-loaded pictures leave the window background.
  EXPECT_EQ(Pixel(225, 125), 24);
  EXPECT_EQ(Pixel(100, 60), 24);
  for (int y = 28; y < 123; ++y)
    for (int x = 104; x < 223; ++x) ASSERT_EQ(Pixel(x, y), 1) << x << "," << y;
}

TEST_F(ScreensTest, TheMaskedSpriteAndsThenOrsAndIsClippedToTheScreen) {
  // A 3x2 mask and sprite.
  const std::vector<uint8_t> mask = {24, 0, 2, 0, 0xF0, 0x0F, 0x00, 0xFF, 0xFF, 0x00};
  // The header holds the width times eight, then the height: 24 means 3 pixels. The pixels follow
  // row by row.
  const std::vector<uint8_t> sprite = {24, 0, 2, 0, 0x01, 0x20, 0x07, 0x00, 0x00, 0x44};
  Screen.fill(0x33);
  PutMasked(318, 198, mask, sprite);
  // Each pixel becomes (screen & mask) | sprite: 0x33 & 0xF0 | 0x01 is 0x31, and its neighbour
  // 0x33 & 0x0F | 0x20 is 0x23. The third column would fall at x 320 and is dropped.
  EXPECT_EQ(Pixel(318, 198), 0x31);
  EXPECT_EQ(Pixel(319, 198), 0x23);
  EXPECT_EQ(Pixel(318, 199), 0x33);
  EXPECT_EQ(Pixel(319, 199), 0x33);
  EXPECT_EQ(Pixel(317, 198), 0x33);
  // Only the last pixel of the second row lands on the screen, at (0, 0).
  PutMasked(-2, -1, mask, sprite);
  EXPECT_EQ(Pixel(0, 0), 0x44);
  EXPECT_EQ(Pixel(1, 0), 0x33);
  // A mask that claims more pixels than its buffer holds: only the pixels both buffers hold
  // are drawn, nothing is read past either.
  Screen.fill(0x11);
  const std::vector<uint8_t> shortMask = {80, 0, 10, 0, 0x00, 0x0F};
  PutMasked(50, 50, shortMask, sprite);
  EXPECT_EQ(Pixel(50, 50), 0x01);
  EXPECT_EQ(Pixel(51, 50), 0x21);
  EXPECT_EQ(Pixel(52, 50), 0x11);
}

TEST_F(ScreensTest, NumberMagnitudeAndItsOverflow) {
  struct Case {
    int16_t n, magnitude;
  };
  for (const Case c :
       {Case{5, 5}, Case{-5, 5}, Case{0, 0}, Case{32767, 32767}, Case{-32767, 32767}}) {
    EXPECT_EQ(NumberMagnitude(c.n), c.magnitude) << c.n;
  }
  SetScreenMode(DisplayMode::Console);
  // -32768 has no positive counterpart in 16 bits, so the program ends instead of returning a
  // magnitude.
  EXPECT_THROW(NumberMagnitude(-32768), ProgramExit);
  EXPECT_NE(ConsoleLog().find("Overflow"), std::string::npos);
}

TEST_F(ScreensTest, TheWipeClosesFromTopAndBottomInAbout1Point2Seconds) {
  Screen.fill(7);
  const int64_t before = NowNanos();
  WipeScreen();
  const int64_t elapsed = NowNanos() - before;
  for (const uint8_t pixel : Screen) ASSERT_EQ(pixel, 0);
  // 101 pauses make about 1.21 s. The lower bound allows one timer period less, since the first
  // pause may be cut short.
  EXPECT_LE(elapsed, 101 * 12'014'933);
  EXPECT_GE(elapsed, 101 * 12'014'933 - 1'716'420);
}

}  // namespace
