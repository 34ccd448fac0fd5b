// The bitmap font: loading fontdata.dat, and DrawText's scale, rounding, centring, blanks,
// clipping and the error screen for a damaged glyph.
#include <algorithm>
#include <string>

#include "platform/directories.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/program_end.h"
#include "platform/text_output.h"
#include "support/test_support.h"
#include "ui/font_error.h"
#include "ui_fixture.h"

namespace {

struct Box {
  int left = kFrameWidth, top = kFrameHeight, right = -1, bottom = -1, count = 0;
  friend bool operator==(const Box&, const Box&) = default;
};
Box InkBox(int colour) {
  Box box;
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x)
      if (UiTest::Pixel(x, y) == colour) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
        ++box.count;
      }
  return box;
}
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ") n"
             << b.count;
}

// Every cell of the glyph ink.
void SolidGlyph(int code) {
  for (int row = 1; row <= 8; ++row)
    for (int column = 1; column <= 6; ++column) FontGlyphs(code, row, column) = 1;
}

using FontTest = UiTest;

TEST_F(FontTest, LoadFontFillsCodesOneTo126InFileOrderAndPrintsTheConsoleLine) {
  const std::string dir = MakeScratchDir("font-load");
  // Field n holds n mod 7 == 0, so each cell's value shows where it came from.
  std::string file;
  for (int n = 0; n < 6048; ++n)
    file += (n % 7 == 0 ? "1" : "0") + std::string(n % 6 == 5 ? "\r\n" : ",");
  file += "2,2,2\r\n";  // past the 6048 fields: never read
  WriteWholeFile(dir + "/FontData.dat", file);
  SetStartDirectory(dir);
  SetScreenMode(DisplayMode::Console);
  SetPaletteEntry(15, 1, 2, 3);

  LoadFont();

  for (int n = 0; n < 6048; ++n) {
    ASSERT_EQ(FontGlyphs(n / 48 + 1, (n / 6) % 8 + 1, n % 6 + 1), n % 7 == 0 ? 1 : 0) << n;
  }
  for (int code : {0, 127, 128})
    for (int row = 0; row <= 8; ++row)
      for (int column = 0; column <= 6; ++column) EXPECT_EQ(FontGlyphs(code, row, column), 0);
  EXPECT_EQ(ConsoleLog(), "FONTDATA.DAT found in \n");
  EXPECT_EQ(ActiveMode(), DisplayMode::Graphics);
  EXPECT_EQ(CurrentPalette(), DefaultPalette());
}

TEST_F(FontTest, MissingFontFileStopsBeforeTheConsoleLine) {
  SetStartDirectory(MakeScratchDir("font-missing"));
  SetScreenMode(DisplayMode::Console);
  EXPECT_THROW(LoadFont(), ProgramExit);
  EXPECT_EQ(ConsoleLog().find("FONTDATA.DAT found in"), std::string::npos);
  EXPECT_NE(ConsoleLog().find("File not found"), std::string::npos);
}

TEST_F(FontTest, ScaleIsClampedAndRowsHangBelowYRoundedDown) {
  SolidGlyph('A');
  struct Case {
    int y, scale;
    Box expected;  // one solid glyph drawn at x 10
  };
  const Case cases[] = {
      {170, 2, {10, 172, 21, 187, 12 * 16}},
      {171, 2, {10, 172, 21, 187, 12 * 16}},
      {5, 1, {10, 6, 15, 13, 48}},
      {5, 0, {10, 6, 15, 13, 48}},
      {5, -7, {10, 6, 15, 13, 48}},
      {0, 11, {10, 10, 69, 89, 60 * 80}},
      {0, 32767, {10, 10, 69, 89, 60 * 80}},
      {9, 4, {10, 12, 33, 43, 24 * 32}},
      // Negative y rounds towards minus infinity: -1 / 2 gives top -1, rows 0..15.
      {-1, 2, {10, 0, 21, 15, 12 * 16}},
      {-3, 2, {10, 0, 21, 13, 12 * 14}},
      {-8, 1, {10, 0, 15, 0, 6}},
      {-9, 1, {}},
  };
  for (const Case& c : cases) {
    Screen.fill(0);
    DrawText("A", 9, 10, static_cast<int16_t>(c.y), static_cast<int16_t>(c.scale));
    EXPECT_EQ(InkBox(9), c.expected) << "y " << c.y << " scale " << c.scale;
  }
}

TEST_F(FontTest, CentredTextStartsWhereTheScreenMiddleSaysAndEmptyTextDrawsNothing) {
  SolidGlyph('W');
  struct Case {
    int length, scale, left;
  };
  for (const Case c : {Case{14, 2, 76}, Case{23, 1, 91}, Case{35, 1, 55}, Case{1, 10, 130}}) {
    Screen.fill(0);
    DrawText(std::string(c.length, 'W'), 9, 999, 50, static_cast<int16_t>(c.scale));
    const Box box = InkBox(9);
    EXPECT_EQ(box.left, c.left) << c.length << " at scale " << c.scale;
    EXPECT_EQ(box.right, c.left + c.length * 6 * c.scale - 1);
  }
  Screen.fill(0);
  DrawText("", 9, 999, 50, 1);
  EXPECT_EQ(InkBox(9).count, 0);
}

TEST_F(FontTest, BlankCodesAndEmptyGlyphsAdvanceWithoutDrawing) {
  SolidGlyph('A');
  // 'B' is loaded but all 0; codes 0, 127 and 128 are never loaded; 200 lies past the table.
  const std::string blanks[] = {std::string(1, '\0'), "B", "\x7f", "\x80", "\xc8", "\xff"};
  for (const std::string& blank : blanks) {
    Screen.fill(0);
    DrawText(blank + blank + "A", 9, 20, 0, 2);
    EXPECT_EQ(InkBox(9), (Box{44, 2, 55, 17, 192})) << static_cast<int>(blank[0] & 0xff);
  }
}

TEST_F(FontTest, ColourZeroDrawsNothing) {
  SolidGlyph('A');
  Screen.fill(7);
  DrawText("AAAA", 0, 0, 0, 3);
  EXPECT_EQ(InkBox(7).count, kFrameBytes);
}

TEST_F(FontTest, TextPastTheRightEdgeIsCutOffWithoutWrapping) {
  SolidGlyph('A');
  Screen.fill(0);
  DrawText(std::string(60, 'A'), 9, 0, 0, 1);
  EXPECT_EQ(InkBox(9), (Box{0, 1, 319, 8, 320 * 8}));
  // Far past the edge, in a text longer than 16-bit positions could count.
  Screen.fill(0);
  DrawText(std::string(7000, 'A'), 9, 300, 100, 1);
  EXPECT_EQ(InkBox(9), (Box{300, 101, 319, 108, 20 * 8}));
}

TEST_F(FontTest, AnInvalidCellShowsTheErrorScreenOncePerCellThenDrawingGoesOn) {
  SolidGlyph('A');
  FontGlyphs('A', 1, 1) = 2;
  FontGlyphs('A', 4, 3) = -1;
  SetPaletteEntry(9, 1, 2, 3);  // the game's palette, lost by the mode switches

  struct Seen {
    DisplayMode mode;
    int redPixels;
    std::vector<int> rowWidths;  // last red column + 1 of each 14-pixel text row, 0 if none
  };
  std::vector<Seen> waits;
  OnWait([&] {
    Seen seen{ActiveMode(), 0, {}};
    for (int row = 0; row < 10; ++row) {
      int width = 0;
      for (int y = row * 14; y < row * 14 + 14; ++y)
        for (int x = 0; x < kMessageWidth; ++x) {
          const int pixel = MessageModeScreen[y * kMessageWidth + x];
          if (pixel != 0) {
            EXPECT_EQ(pixel, 4);
            ++seen.redPixels;
            width = std::max(width, x + 1);
          }
        }
      seen.rowWidths.push_back((width + 7) / 8);  // in character cells
    }
    waits.push_back(seen);
  });
  Keys({"x", kUpKey, "y", "z"});

  DrawText("AA", 9, 0, 0, 1);

  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(Bells(), 4);
  // The nine lines, in cells: the widths of the texts, the empty lines 4 and 8 blank. (A
  // line's last cell may be a blank or a full stop, so the width is checked from below.)
  const std::string contact = "Send email to: " + std::string(kFontContact);
  const int lengths[] = {21, 66, 73, 0, 34, static_cast<int>(contact.size()), 34, 0, 62, 0};
  for (const Seen& seen : waits) {
    EXPECT_EQ(seen.mode, DisplayMode::Message);
    EXPECT_GT(seen.redPixels, 0);
    for (int row = 0; row < 10; ++row) {
      EXPECT_LE(seen.rowWidths[row], lengths[row]) << "text row " << row + 1;
      EXPECT_GE(seen.rowWidths[row], lengths[row] - 1) << "text row " << row + 1;
    }
  }
  EXPECT_EQ(ActiveMode(), DisplayMode::Graphics);
  EXPECT_EQ(CurrentPalette(), DefaultPalette());
  // What the second A drew after its last bad cell stays, over the cleared screen.
  EXPECT_EQ(InkBox(9), (Box{6, 4, 11, 8, 27}));
}

}  // namespace
