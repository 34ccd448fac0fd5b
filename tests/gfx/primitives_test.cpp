// Lines, bevelled boxes, scaled puts, grabbing pictures, scrolling the screen, single pixels and
// words, the frame copy, and the mode switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/primitives.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/runtime_reset.h"
#include "platform/text_output.h"
#include "platform/timing.h"
#include "world_fixture.h"

namespace {

constexpr uint8_t kBackground = 9;

Frame Filled(uint8_t colour) {
  Frame frame;
  frame.fill(colour);
  return frame;
}

// The frame's pixels in a rectangle as text: one digit a pixel, '.' for the background.
std::string Art(const Frame& frame, int x0, int y0, int w, int h) {
  std::string text;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const uint8_t byte = frame[y * 320 + x];
      text += byte == kBackground ? '.' : static_cast<char>('0' + byte);
    }
    text += '\n';
  }
  return text;
}

int CountChanged(const Frame& frame) {
  int changed = 0;
  for (uint8_t byte : frame) changed += byte != kBackground;
  return changed;
}

TEST(HorizontalLine, ClipsAndDrawsFromTheFirstCorner) {
  struct Case {
    int x1, x2, y;
    int first, last;  // columns expected on row y; first > last for none
  } cases[] = {
      {-5, 400, 10, 0, 319}, {20, 10, 10, 20, 20}, {5, 8, 10, 5, 8},    {-5, -1, 10, 1, 0},
      {330, 400, 10, 1, 0},  {0, 319, -1, 1, 0},   {0, 319, 200, 1, 0}, {319, 319, 199, 319, 319},
      {400, -5, 10, 1, 0},   {-40, -50, 10, 1, 0},
  };
  for (const Case& c : cases) {
    Frame frame = Filled(kBackground);
    HorizontalLine(frame, c.x1, c.x2, c.y, 0x104);  // only the low byte, 4, is the colour
    const int expected = c.first <= c.last ? c.last - c.first + 1 : 0;
    EXPECT_EQ(CountChanged(frame), expected) << c.x1 << ".." << c.x2 << " row " << c.y;
    if (expected > 0) {
      EXPECT_EQ(frame[c.y * 320 + c.first], 4);
      EXPECT_EQ(frame[c.y * 320 + c.last], 4);
    }
  }
}

TEST(VerticalLine, ClipsAndDrawsFromTheFirstCorner) {
  struct Case {
    int x, y1, y2;
    int first, last;
  } cases[] = {
      {10, -5, 400, 0, 199}, {10, 20, 10, 20, 20}, {-1, 0, 199, 1, 0},
      {320, 0, 199, 1, 0},   {10, 205, 300, 1, 0}, {319, 199, 199, 199, 199},
  };
  for (const Case& c : cases) {
    Frame frame = Filled(kBackground);
    VerticalLine(frame, c.x, c.y1, c.y2, 5);
    const int expected = c.first <= c.last ? c.last - c.first + 1 : 0;
    EXPECT_EQ(CountChanged(frame), expected) << "column " << c.x << " " << c.y1 << ".." << c.y2;
    if (expected > 0) {
      EXPECT_EQ(frame[c.last * 320 + c.x], 5);
    }
  }
}

// Outer ring light on top and left, dark on right and bottom; middle ring c2; inner ring reversed.
const char kBevel9x8[] =
    "111111111\n"
    "122222223\n"
    "123333123\n"
    "123...123\n"
    "123...123\n"
    "121111123\n"
    "122222223\n"
    "333333333\n";

TEST(BevelBox, DrawsThreeRingsAndLeavesTheInside) {
  Frame frame = Filled(kBackground);
  BevelBox(frame, 50, 60, 58, 67, 1, 2, 3);
  EXPECT_EQ(Art(frame, 50, 60, 9, 8), kBevel9x8);
  EXPECT_EQ(CountChanged(frame), 9 * 8 - 6);
}

TEST(BevelBox, BoxesReachingPastTheFrameAreCutAtItsEdge) {
  const std::string art = kBevel9x8;
  const struct { int x1, y1; } corners[] = {{-3, -2}, {315, 195}, {-8, 192}};
  for (const auto& at : corners) {
    Frame frame = Filled(kBackground);
    BevelBox(frame, at.x1, at.y1, at.x1 + 8, at.y1 + 7, 1, 2, 3);
    int onFrame = 0;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 9; ++c) {
        const int x = at.x1 + c, y = at.y1 + r;
        if (x < 0 || x > 319 || y < 0 || y > 199) continue;
        const char want = art[r * 10 + c];
        const uint8_t got = frame[y * 320 + x];
        EXPECT_EQ(got == kBackground ? '.' : static_cast<char>('0' + got), want)
            << "box at " << at.x1 << "," << at.y1 << " pixel " << c << "," << r;
        onFrame += want != '.';
      }
    }
    EXPECT_EQ(CountChanged(frame), onFrame);
  }
  // A box far larger than the frame draws only its on-frame part and nothing wraps.
  Frame frame = Filled(kBackground);
  BevelBox(frame, -32768, -32768, 32767, 32767, 1, 2, 3);
  EXPECT_EQ(frame, Filled(kBackground));
}

// Pixels a (colour 1) at (0,0), b (colour 2) at (1,0), d (colour 4) at (1,1); (0,1) is clear.
std::vector<uint8_t> ScaledSample() {
  std::vector<uint8_t> image = SolidImage(2, 2, 0);
  image[4] = 1;
  image[5] = 2;
  image[7] = 4;
  return image;
}

TEST(PutScaled, NaturalSizeIsDrawnOnePixelThicker) {
  Frame frame = Filled(kBackground);
  PutScaled(ScaledSample(), 100, 100, 64, 64, frame);
  EXPECT_EQ(Art(frame, 100, 100, 4, 4),
            "122.\n"
            "144.\n"
            ".44.\n"
            "....\n");
}

TEST(PutScaled, DoubleSizeGivesOverlappingThreeByThreeBlocks) {
  Frame frame = Filled(kBackground);
  PutScaled(ScaledSample(), 100, 100, 128, 128, frame);
  EXPECT_EQ(Art(frame, 100, 100, 6, 6),
            "11222.\n"
            "11222.\n"
            "11444.\n"
            "..444.\n"
            "..444.\n"
            "......\n");
}

TEST(PutScaled, ClipsAtEveryEdge) {
  const std::vector<uint8_t> solid = SolidImage(16, 16, 6);
  const struct {
    int x, y;
    int expected;
  } cases[] = {
      // Each pixel covers a 3x3 block two pixels apart: the picture covers 33x33 pixels.
      {-20, 10, 13 * 33}, {-40, 10, 0}, {310, 190, 10 * 10}, {10, -30, 33 * 3}, {10, 250, 0},
  };
  for (const auto& c : cases) {
    Frame frame = Filled(kBackground);
    PutScaled(solid, c.x, c.y, 128, 128, frame);
    EXPECT_EQ(CountChanged(frame), c.expected) << c.x << "," << c.y;
  }
}

TEST(GetImage, StoresTheRectangleAsAPicture) {
  Frame frame = Filled(0);
  for (int i = 0; i < kFrameBytes; ++i) frame[i] = static_cast<uint8_t>(i % 251);
  std::vector<uint8_t> image(260, 0xEE);
  GetImage(frame, 0, 0, 15, 15, image);
  EXPECT_EQ(image[0] | image[1] << 8, 128);
  EXPECT_EQ(image[2] | image[3] << 8, 16);
  EXPECT_EQ(image[4], frame[0]);
  EXPECT_EQ(image[4 + 16], frame[320]);
  EXPECT_EQ(image[259], frame[15 * 320 + 15]);

  // Off-frame pixels come back as 0; the picture puts back where it came from.
  std::vector<uint8_t> corner(4 + 4);
  GetImage(frame, 319, 198, 320, 199, corner);
  EXPECT_EQ(corner, (std::vector<uint8_t>{16, 0, 2, 0, frame[198 * 320 + 319], 0,
                                          frame[199 * 320 + 319], 0}));
  std::vector<uint8_t> outside(4 + 4, 0xEE);
  GetImage(frame, -2, -2, -1, -1, outside);
  EXPECT_EQ(outside, (std::vector<uint8_t>{16, 0, 2, 0, 0, 0, 0, 0}));
}

TEST(GetImage, StoresOnlyWhatFitsTheBuffer) {
  const Frame frame = Filled(3);
  std::vector<uint8_t> small(10, 0xEE);
  GetImage(frame, 0, 0, 15, 15, small);
  EXPECT_EQ(small, (std::vector<uint8_t>{128, 0, 16, 0, 3, 3, 3, 3, 3, 3}));
}

class ScreenTest : public HeadlessTest {};

TEST_F(ScreenTest, PlotPixelSetsOnScreenPixelsAndDropsTheRest) {
  Screen.fill(kBackground);
  const struct {
    int x, y;
  } offScreen[] = {{-1, 0},          {320, 0},       {0, -1},    {0, 200},
                   {-32768, -32768}, {32767, 32767}, {319, 200}, {320, 199}};
  for (const auto& at : offScreen) PlotPixel(at.x, at.y, 1);
  EXPECT_EQ(Screen, Filled(kBackground));
  PlotPixel(319, 199, 0x2FF);
  PlotPixel(0, 0, 7);
  EXPECT_EQ(Screen[63999], 0xFF);
  EXPECT_EQ(Screen[0], 7);
  EXPECT_EQ(CountChanged(Screen), 2);
}

TEST(StoreWord, StoresLowByteFirstAndIgnoresLocationsOutside) {
  std::vector<uint8_t> memory(4, 0);
  StoreWord(memory, 0, 0x1234);
  StoreWord(memory, 2, -2);
  EXPECT_EQ(memory, (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF}));
  for (int32_t location : {3, 4, -1, 1 << 30}) StoreWord(memory, location, 0);
  EXPECT_EQ(memory, (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF}));
}

class ScrollTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) Screen[y * 320 + x] = static_cast<uint8_t>(y);
    }
    before = Screen;
  }
  uint8_t At(int x, int y) { return Screen[y * 320 + x]; }
  Frame before;
};

TEST_F(ScrollTest, DownMovesRowsAndFillsTheTopWithThePattern) {
  ScrollScreenDown(3, 0x0201);
  EXPECT_EQ(At(0, 0), 1);
  EXPECT_EQ(At(1, 2), 2);
  EXPECT_EQ(At(318, 2), 1);
  EXPECT_EQ(At(5, 3), 0);
  EXPECT_EQ(At(319, 199), 196);
  ScrollScreenDown(199, 0x0505);
  EXPECT_EQ(At(0, 198), 5);
  EXPECT_EQ(At(0, 199), 1);  // the old top row, now at the bottom
}

TEST_F(ScrollTest, UpMovesRowsAndFillsTheBottomWithThePattern) {
  ScrollScreenUp(3, 0x0201);
  EXPECT_EQ(At(0, 0), 3);
  EXPECT_EQ(At(319, 196), 199);
  EXPECT_EQ(At(0, 197), 1);
  EXPECT_EQ(At(1, 199), 2);
}

TEST_F(ScrollTest, CountsOutsideOneTo199DoNothing) {
  for (int16_t n : {0, -1, 200, 1000, -32768}) {
    ScrollScreenDown(n, 0x0707);
    ScrollScreenUp(n, 0x0707);
  }
  EXPECT_EQ(Screen, before);
}

class FrameCopyTest : public HeadlessTest {};

TEST_F(FrameCopyTest, PresentingCopiesEveryByteAndEndsTheRetrace) {
  Frame source;
  for (int i = 0; i < kFrameBytes; ++i) source[i] = static_cast<uint8_t>(i * 7);
  Frame other = Filled(1);
  WaitRetrace();
  ASSERT_TRUE(InRetrace());
  CopyFrame(source, other);
  EXPECT_EQ(other, source);
  EXPECT_TRUE(InRetrace());  // an off-screen copy is not a display write
  CopyFrame(source, Screen);
  EXPECT_EQ(Screen, source);
  EXPECT_FALSE(InRetrace());
  ClearFrame(other);
  EXPECT_EQ(other, Filled(0));
}

TEST_F(FrameCopyTest, GraphicsModeSwitchWipesAndRestoresTheDefaultPaletteEvenWhenActive) {
  SetScreenMode(DisplayMode::Graphics);
  SetTextColour(3);
  PrintText("ab", false);
  const int16_t row = TextRow(), column = TextColumn();
  Screen.fill(4);
  SetPaletteEntry(7, 1, 2, 3);
  SetGraphicsMode();
  EXPECT_EQ(ActiveMode(), DisplayMode::Graphics);
  EXPECT_EQ(Screen, Filled(0));
  EXPECT_EQ(CurrentPalette(), DefaultPalette());
  EXPECT_EQ(TextRow(), row);
  EXPECT_EQ(TextColumn(), column);
}

TEST_F(FrameCopyTest, TextModeSwitchLeavesTheGraphicsPicture) {
  SetScreenMode(DisplayMode::Graphics);
  SetTextMode();
  EXPECT_EQ(ActiveMode(), DisplayMode::Console);
  SetGraphicsMode();
  EXPECT_EQ(ActiveMode(), DisplayMode::Graphics);
  EXPECT_EQ(Screen, Filled(0));
  EXPECT_EQ(CurrentPalette(), DefaultPalette());
}

// From the message mode or the console the graphics mode comes up wiped in the default palette,
// with the text cursor and colour of the mode it left: the next text goes on where the last
// stopped, in its colour, not at the top in white.
TEST_F(FrameCopyTest, GraphicsModeSwitchFromAnotherModeKeepsTheTextCursorAndColour) {
  struct Case {
    const char* name;
    DisplayMode from;
    int16_t colour;  // set in the mode left (-1: that mode's own)
    std::string text;
    bool lineEnd;
    int16_t row, column;            // the cursor after `text`, kept by the switch
    int16_t drawnRow, drawnColumn;  // where the next character then lands
    uint8_t ink;
  } cases[] = {
      {"message mode", DisplayMode::Message, 4, "abc", false, 1, 4, 1, 4, 4},
      // Column 60 lies past the graphics mode's 40: the next text starts a new row.
      {"message mode, column 60", DisplayMode::Message, 12, std::string(59, 'x'), false, 1, 60, 2,
       1, 12},
      {"console", DisplayMode::Console, -1, "FONTDATA.DAT found in ", true, 2, 1, 2, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRuntime();
    SetScreenMode(DisplayMode::Graphics);
    SetScreenMode(c.from);
    if (c.colour >= 0) SetTextColour(c.colour);
    PrintText(c.text, c.lineEnd);
    Screen.fill(9);
    SetPaletteEntry(7, 1, 2, 3);
    SetGraphicsMode();
    EXPECT_EQ(Screen, Filled(0));
    EXPECT_EQ(CurrentPalette(), DefaultPalette());
    EXPECT_EQ(TextRow(), c.row);
    EXPECT_EQ(TextColumn(), c.column);
    PrintText("\x08", false);  // its shape has ink in the top-left and bottom-right corners
    const int x = (c.drawnColumn - 1) * 8, y = (c.drawnRow - 1) * 8;
    EXPECT_EQ(Screen[y * 320 + x], c.ink);
    EXPECT_EQ(Screen[(y + 7) * 320 + x + 7], c.ink);
  }
}

}  // namespace
