// Text in the built-in character shapes: cells, wrapping, scrolling, the console and colours.
#include <string>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/rom_font_data.h"
#include "platform/runtime_fixture.h"
#include "platform/runtime_reset.h"
#include "platform/text_output.h"

namespace {

// True when text cell (row, column) of the active mode shows `code` in `ink` on colour 0.
::testing::AssertionResult CellShows(int row, int column, char code, uint8_t ink) {
  const bool graphics = ActiveMode() == DisplayMode::Graphics;
  // Cells are 8x8 in graphics mode, 40 to a row, and 8x14 in message mode, 80 to a row.
  const int height = graphics ? 8 : 14, width = graphics ? kFrameWidth : kMessageWidth;
  const uint8_t* page = graphics ? Screen.data() : MessageModeScreen.data();
  // A plain char may be signed, and a code above 127 would then be a negative index.
  const auto c = static_cast<unsigned char>(code);
  for (int r = 0; r < height; ++r) {
    const uint8_t bits = graphics ? kRomFont8x8[c][r] : kRomFont8x14[c][r];
    for (int x = 0; x < 8; ++x) {
      // The top bit is the leftmost pixel: a font row of 0xC0 has ink at x 0 and 1 and colour 0 in
      // the other six.
      const uint8_t expected = (bits & (0x80 >> x)) ? ink : 0;
      // Rows and columns count from 1: cell (2,3) in graphics mode starts at 8 * 320 + 16 = 2576.
      const uint8_t got = page[((row - 1) * height + r) * width + (column - 1) * 8 + x];
      if (got != expected) {
        return ::testing::AssertionFailure() << "cell " << row << "," << column << " pixel " << x
                                             << "," << r << " is " << int(got);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Moves the cursor to (row, column) of an empty grid by printing blank cells.
void MoveCursorTo(int row, int column) {
  // Works only with the cursor at row 1, column 1: row - 1 line ends, then column - 1 blanks. For
  // column 1 the blank text is empty and moves nothing.
  for (int r = 1; r < row; ++r) PrintText("", true);
  PrintText(std::string(column - 1, ' '), false);
}

class TextOutput : public RuntimeTest {};

TEST_F(TextOutput, GraphicsCellIsInkOnColourZero) {
  SetScreenMode(DisplayMode::Graphics);
  Screen.fill(3);
  SetTextColour(200);
  PrintText("A#", false);
  EXPECT_TRUE(CellShows(1, 1, 'A', 200));
  EXPECT_TRUE(CellShows(1, 2, '#', 200));
  EXPECT_EQ(Screen[8 * kFrameWidth], 3) << "the row below the text is untouched";
  EXPECT_EQ(Screen[16], 3) << "the cell after the text is untouched";
  EXPECT_EQ(TextColumn(), 3);
  // CellShows would also pass on a blank font, so this asks for at least one pixel of ink.
  EXPECT_LT(PixelsNot(Screen, 200), kFrameBytes) << "the font has ink for A and #";
}

TEST_F(TextOutput, GraphicsTextStartsWhite) {
  SetScreenMode(DisplayMode::Graphics);
  PrintText("W", false);
  EXPECT_TRUE(CellShows(1, 1, 'W', 15));
}

TEST_F(TextOutput, MessageTextMovesToTheNextRowWhenItDoesNotFit) {
  SetScreenMode(DisplayMode::Message);
  SetTextColour(4);
  // Column 60 leaves 80 - 60 + 1 = 21 columns, too few for 30 characters, so the whole text goes
  // to row 4 instead of being split.
  MoveCursorTo(3, 60);
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters, 21 columns left
  PrintText(text, false);
  EXPECT_TRUE(CellShows(4, 1, 'A', 4));
  EXPECT_TRUE(CellShows(4, 30, '3', 4));
  EXPECT_TRUE(CellShows(3, 60, ' ', 4)) << "nothing written at the old cursor";
  EXPECT_EQ(TextRow(), 4);
  EXPECT_EQ(TextColumn(), 31);
}

TEST_F(TextOutput, TextThatFitsStaysOnTheRow) {
  SetScreenMode(DisplayMode::Message);
  MoveCursorTo(1, 60);
  PrintText(std::string(21, 'x'), false);  // exactly the columns left: fills the row
  EXPECT_TRUE(CellShows(1, 80, 'x', 7));
  // Filling column 80 moves the cursor to the next row at once, before another character comes.
  EXPECT_EQ(TextRow(), 2);
  EXPECT_EQ(TextColumn(), 1);
}

TEST_F(TextOutput, LongTextFromColumnOneWrapsOnItsOwn) {
  SetScreenMode(DisplayMode::Graphics);
  // These 45 characters cannot fit in 40 columns, but from column 1 no new row is started first:
  // the dashes fill row 1 and Hello runs on to row 2.
  PrintText(std::string(40, '-') + "Hello", false);
  EXPECT_TRUE(CellShows(1, 40, '-', 15));
  EXPECT_TRUE(CellShows(2, 1, 'H', 15));
  EXPECT_EQ(TextRow(), 2);
  EXPECT_EQ(TextColumn(), 6);
}

TEST_F(TextOutput, MessageGridScrollsBelowTheLastRow) {
  SetScreenMode(DisplayMode::Message);
  SetTextColour(14);
  MoveCursorTo(25, 1);
  // After 59 characters 21 columns are left, so the next 30 need a new row, which below row 25
  // means scrolling.
  PrintText(std::string(59, 'q'), false);
  PrintText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", false);
  EXPECT_TRUE(CellShows(24, 1, 'q', 14)) << "the bottom row moved up one text row";
  EXPECT_TRUE(CellShows(24, 59, 'q', 14));
  EXPECT_TRUE(CellShows(25, 1, 'A', 14));
  // The old bottom row had a q in column 31, so a row moved up but not cleared would show here.
  EXPECT_TRUE(CellShows(25, 31, ' ', 14)) << "the new bottom row starts blank";
  EXPECT_EQ(TextRow(), 25);
}

TEST_F(TextOutput, LineEndOnTheLastGraphicsRowScrollsEightPixelRows) {
  SetScreenMode(DisplayMode::Graphics);
  for (int y = 0; y < kFrameHeight; ++y) {
    // Each pixel row has its own value from 1 to 200, so a moved row can be told from the others
    // and from blank 0.
    for (int x = 0; x < kFrameWidth; ++x) Screen[y * kFrameWidth + x] = uint8_t(y + 1);
  }
  MoveCursorTo(25, 1);
  Frame before = Screen;
  PrintText("", true);
  for (int y = 0; y < kFrameHeight; ++y) {
    // Row 0 takes the 9 of row 8, and row 191 the 200 of row 199; the last eight rows become 0.
    const uint8_t expected = y < 192 ? before[(y + 8) * kFrameWidth + 5] : 0;
    ASSERT_EQ(Screen[y * kFrameWidth + 5], expected) << "row " << y;
  }
  EXPECT_EQ(TextRow(), 25);
  EXPECT_EQ(TextColumn(), 1);
}

TEST_F(TextOutput, ConsoleTextGoesToTheHostAndTheLog) {
  PrintText("FONTDATA.DAT found in ", false);
  PrintText("", true);
  EXPECT_EQ(ConsoleLog(), "FONTDATA.DAT found in \n");
  EXPECT_EQ(host_.ConsoleText(), ConsoleLog());
  EXPECT_EQ(PixelsNot(Screen, 0), 0);
  EXPECT_EQ(PixelsNot(MessageModeScreen, 0), 0);
}

TEST_F(TextOutput, ConsoleRowsAreEightyColumns) {
  PrintText(std::string(70, 'a'), false);
  PrintText(std::string(20, 'b'), false);  // does not fit: a new row first
  PrintText(std::string(80, 'c'), false);  // from column 21: a new row, then it fills it
  // One newline, not two, stands between the full row of c's and the d.
  PrintText("d", true);
  EXPECT_EQ(ConsoleLog(), std::string(70, 'a') + "\n" + std::string(20, 'b') + "\n" +
                              std::string(80, 'c') + "\n" + "d\n");
}

// ClearScreen clears the console only while the console is the active mode: its log and the
// host's console are emptied, and the next text starts at row 1, column 1. In the other modes
// it clears their picture and the console keeps what it holds.
TEST_F(TextOutput, ClearScreenClearsTheConsoleOnlyInTheConsole) {
  const struct {
    DisplayMode mode;
    bool consoleCleared;
  } cases[] = {
      {DisplayMode::Console, true}, {DisplayMode::Graphics, false}, {DisplayMode::Message, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ResetRuntime();
    host_.ClearConsole();
    PrintText("FONTDATA.DAT found in ", true);
    PrintText("abc", false);
    const std::string before = ConsoleLog();
    SetScreenMode(c.mode);
    // In the picture modes this must not reach the log, which is compared with the copy taken
    // before it.
    PrintText("xy", false);
    ClearScreen();
    EXPECT_EQ(TextRow(), 1);
    EXPECT_EQ(TextColumn(), 1);
    EXPECT_EQ(ConsoleLog(), c.consoleCleared ? "" : before);
    EXPECT_EQ(host_.ConsoleText(), ConsoleLog());
    SetScreenMode(DisplayMode::Console);
    PrintText("z", true);
    // After a picture mode the console goes on where it stopped: the log ended in abc, so z
    // follows on the same row as abcz.
    EXPECT_EQ(ConsoleLog(), (c.consoleCleared ? "" : before) + "z\n");
  }
}

struct ColourCase {
  DisplayMode mode;
  int16_t colour;
  bool allowed;
};

class TextColourRange : public RuntimeTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TextColourRange, OutOfRangeIsAnIllegalFunctionCall) {
  SetScreenMode(GetParam().mode);
  // ExitStatus gives -1 when the call returns normally; 5 is BASIC's number for an illegal
  // function call.
  EXPECT_EQ(ExitStatus([] { SetTextColour(GetParam().colour); }), GetParam().allowed ? -1 : 5);
}

// Each mode is tried on both sides of its upper limit, 255 in graphics and 15 in the other two.
INSTANTIATE_TEST_SUITE_P(Modes, TextColourRange,
                         ::testing::Values(ColourCase{DisplayMode::Graphics, 255, true},
                                           ColourCase{DisplayMode::Graphics, 256, false},
                                           ColourCase{DisplayMode::Graphics, 0, true},
                                           ColourCase{DisplayMode::Graphics, -1, false},
                                           ColourCase{DisplayMode::Message, 15, true},
                                           ColourCase{DisplayMode::Message, 16, false},
                                           ColourCase{DisplayMode::Console, 15, true},
                                           ColourCase{DisplayMode::Console, 16, false}));

TEST_F(TextOutput, RomFontCodesOutsideTheSetAreBlank) {
  EXPECT_EQ(RomFont('A'), kRomFont8x8['A']);
  EXPECT_EQ(RomFontTall('A'), kRomFont8x14['A']);
  // The codes -1 and 128 lie just outside the set at either end; they too give a glyph of zeros.
  for (int16_t code : {-1, 128, 255, 1000}) {
    EXPECT_EQ(RomFont(code), (std::array<uint8_t, 8>{})) << code;
    EXPECT_EQ(RomFontTall(code), (std::array<uint8_t, 14>{})) << code;
  }
  SetScreenMode(DisplayMode::Graphics);
  Screen.fill(9);
  PrintText("\xC8", false);  // a code above 127 draws a blank cell
  // A blank glyph still paints its background, so the 8 * 8 = 64 pixels of its cell turn from 9 to
  // 0 and no others change.
  EXPECT_EQ(PixelsNot(Screen, 9), 64);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Screen[y * kFrameWidth + x], 0);
  }
}

}  // namespace
