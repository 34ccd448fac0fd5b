// Text in the built-in 8x8 shapes: the row colour ramps, GradientText's clipping, and
// ShadowText's shadow, which is clipped pixel by pixel so nothing lands outside the Screen.
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/text_output.h"
#include "ui/romtext.h"
#include "ui_fixture.h"

namespace {

using RomTextTest = UiTest;

bool Ink(int16_t code, int row, int column) { return (RomFont(code)[row] >> (7 - column)) & 1; }

// The colour each glyph row of character code 8 (ink in every row) got at (x, y); -1 when a
// row's ink pixels disagree or are missing.
std::vector<int> RowColours(int x, int y) {
  std::vector<int> colours;
  for (int row = 0; row < 8; ++row) {
    int colour = -2;
    for (int column = 0; column < 8; ++column) {
      if (!Ink(8, row, column)) continue;
      const int pixel = UiTest::Pixel(x + column, y + row);
      colour = (colour == -2 || colour == pixel) ? pixel : -1;
    }
    colours.push_back(colour);
  }
  return colours;
}

TEST_F(RomTextTest, TheRampRunsFromTheTopColourToTheBottomColour) {
  for (int row = 0; row < 8; ++row) ASSERT_NE(RomFont(8)[row], 0) << "code 8 has ink in every row";
  struct Case {
    int16_t top, bottom;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {16, 23, {16, 17, 18, 19, 20, 21, 22, 23}},
      {20, 10, {20, 18, 17, 15, 14, 12, 11, 10}},
      {40, 40, {40, 40, 40, 40, 40, 40, 40, 40}},
      // The low byte is the pixel: 256 + 7 is 7, -1 is 255.
      {263, -1, {7, 225, 187, 149, 112, 74, 36, 255}},
      // Quotients are truncated towards zero, not rounded down.
      {-3, 0, {253, 254, 254, 255, 255, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Screen.fill(0);
    GradientText(100, 50, "\x08", c.top, c.bottom);
    EXPECT_EQ(RowColours(100, 50), c.rows) << c.top << ".." << c.bottom;
    Screen.fill(0);
    ShadowText(100, 50, "\x08", c.top, c.bottom, 0, 0);
    EXPECT_EQ(RowColours(100, 50), c.rows) << "shadow text " << c.top << ".." << c.bottom;
  }
}

// What GradientText should leave: each glyph pixel of each character in its cell, kept where it
// lies on the screen and, as the routine draws, only up to the first character starting past
// column 319 and the first row below 207.
Frame ExpectedGradient(int x, int y, const std::string& text, int colour) {
  Frame frame{};
  for (size_t i = 0; i < text.size(); ++i) {
    const int left = x + 8 * static_cast<int>(i);
    if (left > 319) break;
    for (int row = 0; row < 8; ++row) {
      const int py = y + row;
      if (py < 0 || py > 199 || left <= -7) continue;
      for (int column = 0; column < 8; ++column) {
        const int px = left + column;
        if (Ink(text[i], row, column) && px >= 0 && px <= 319) frame[py * 320 + px] = colour;
      }
    }
  }
  return frame;
}

TEST_F(RomTextTest, GradientTextClipsAtTheScreenEdges) {
  struct Case {
    int16_t x, y;
    int firstRowBelow;  // how many rows of the first cell show at the bottom
  };
  for (const Case c : {Case{10, 195, 5}, Case{10, 201, 0}, Case{316, 100, 8}, Case{-4, 50, 8},
                       Case{-7, 50, 8}, Case{10, -3, 5}}) {
    Screen.fill(0);
    GradientText(c.x, c.y, "\x08\x08", 9, 9);
    EXPECT_TRUE(Screen == ExpectedGradient(c.x, c.y, "\x08\x08", 9)) << c.x << "," << c.y;
  }
  // y 195: the top five rows of both characters; x 316: columns 316..319 of the first only.
  Screen.fill(0);
  GradientText(10, 195, "\x08\x08", 9, 9);
  EXPECT_EQ(Pixel(18, 195), 9);
  EXPECT_EQ(Pixel(25, 199), 9);
  Screen.fill(0);
  GradientText(316, 100, "\x08\x08", 9, 9);
  EXPECT_EQ(Pixel(319, 100), 9);
  // At x -7 the first cell's last column would reach column 0, but a cell that far left is
  // skipped whole.
  Screen.fill(0);
  GradientText(-7, 50, "\x08", 9, 9);
  EXPECT_EQ(Pixel(0, 50), 0);
}

TEST_F(RomTextTest, TheShadowShowsOnlyWhereNoInkCoversIt) {
  Screen.fill(0);
  ShadowText(100, 50, "AA", 15, 15, 5, 5);
  for (int i = 0; i < 2; ++i)
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column) {
        const int x = 100 + 8 * i + column, y = 50 + row;
        const bool ink = Ink('A', row, column);
        const bool shadowed = row > 0 && column > 0              ? Ink('A', row - 1, column - 1)
                              : column == 0 && i == 1 && row > 0 ? Ink('A', row - 1, 7)
                                                                 : false;
        EXPECT_EQ(Pixel(x, y), ink ? 15 : shadowed ? 5 : 0) << i << " " << row << " " << column;
      }
}

TEST_F(RomTextTest, ShadowTextWritesNothingOutsideTheScreenWhateverItsArguments) {
  struct Case {
    int16_t x, y;
  };
  const std::string text(40, '\x08');
  const Case cases[] = {{-32768, -32768}, {32767, 32767}, {-32768, 100}, {100, 32767},
                        {315, 195},       {-5, -5},       {0, 199},      {319, 0}};
  for (const Case c : cases) {
    Screen.fill(0);
    ShadowText(c.x, c.y, text, 9, 9, 3, 3);
    // Every pixel it wrote is one the glyphs or their shadows cover on the screen.
    for (int y = 0; y < kFrameHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x) {
        if (Pixel(x, y) == 0) continue;
        const int dx = x - c.x, dy = y - c.y;
        const bool inText = dx >= 0 && dx <= 8 * 40 && dy >= 0 && dy <= 8;
        ASSERT_TRUE(inText) << c.x << "," << c.y << " wrote " << x << "," << y;
      }
  }
  // Near the bottom-right corner the clipped remainder still shows.
  Screen.fill(0);
  ShadowText(315, 195, "\x08", 9, 9, 3, 3);
  EXPECT_EQ(Pixel(319, 195), 9);
  EXPECT_EQ(Pixel(316, 199), 9);
  EXPECT_EQ(Pixel(317, 199), 3);  // the shadow of the row above
}

}  // namespace
