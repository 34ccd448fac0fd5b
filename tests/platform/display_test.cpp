// Display modes, clipping of lines and boxes, picture copies and the display palette.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/runtime_fixture.h"
#include "platform/runtime_reset.h"
#include "platform/text_output.h"

namespace {

// Draws through the display calls and compares the frame buffers pixel by pixel with a rule worked
// out in the test. Most tests select a mode, draw, and then give ExpectScreenIs a predicate that
// says which pixels must be lit. Screen, MessageModeScreen, the palette and the text cursor are
// shared state, so a test that draws several times wipes the picture in between. Calls that may
// stop the program run inside ExitStatus, which gives the error's number, or -1 if the call simply
// returned.
struct Rect {
  int left, top, right, bottom;  // inclusive; left > right means empty
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Fails for every Screen pixel whose colour is not `ink` inside `inside` and 0 elsewhere.
void ExpectScreenIs(const std::function<bool(int, int)>& inside, uint8_t ink) {
  int wrong = 0;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const uint8_t expected = inside(x, y) ? ink : 0;
      // The count goes up only on a mismatch, and it goes on after the fifth message, so a wholly
      // wrong screen prints five lines and then its total.
      if (Screen[y * kFrameWidth + x] != expected && wrong++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(Screen[y * kFrameWidth + x])
                      << ", expected " << int(expected);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// An Image: width field, height, pixels.
std::vector<uint8_t> MakeImage(int widthField, int height, const std::vector<uint8_t>& pixels) {
  // The size comes from the pixels given and not from the two header fields, so a test can build a
  // picture that claims more than it holds.
  std::vector<uint8_t> image(4 + pixels.size());
  // Both fields are stored low byte first: a width field of 0xFFF8 becomes F8 FF.
  image[0] = uint8_t(widthField);
  image[1] = uint8_t(widthField >> 8);
  image[2] = uint8_t(height);
  image[3] = uint8_t(height >> 8);
  std::copy(pixels.begin(), pixels.end(), image.begin() + 4);
  return image;
}

// A 16x16 picture whose pixel (x, y) is x + 16 * y, so colour 0 sits at its top-left corner.
std::vector<uint8_t> Gradient16() {
  std::vector<uint8_t> pixels(256);
  for (int i = 0; i < 256; ++i) pixels[i] = uint8_t(i);
  // The width field counts eight per pixel, so 16 pixels give 128.
  return MakeImage(128, 16, pixels);
}

class Display : public RuntimeTest {};

struct FillCase {
  int16_t x1, y1, x2, y2;
  Rect expected;
};

class FillBoxClip : public RuntimeTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillBoxClip, FillsExactlyTheOnScreenPart) {
  SetScreenMode(DisplayMode::Graphics);
  const FillCase& c = GetParam();
  FillBox(c.x1, c.y1, c.x2, c.y2, 0x1C9);  // the low byte is the colour
  // Only the low byte of 0x1C9 reaches the screen, hence 0xC9.
  ExpectScreenIs([&](int x, int y) { return c.expected.Contains(x, y); }, 0xC9);
}

// The largest box is 65536 columns wide, a count that does not fit in 16 bits, so the corners must
// be clipped without a 16-bit width.
INSTANTIATE_TEST_SUITE_P(
    Corners, FillBoxClip,
    ::testing::Values(FillCase{0, 140, 320, 190, {0, 140, 319, 190}},  // column 320 dropped
                      FillCase{320, 190, 0, 140, {0, 140, 319, 190}},  // reversed corners
                      FillCase{5, 7, 5, 7, {5, 7, 5, 7}},              // a single pixel
                      FillCase{-32768, -32768, 32767, 32767, {0, 0, 319, 199}},
                      FillCase{-20, -20, -1, 50, {1, 0, 0, 0}},    // wholly left: nothing
                      FillCase{320, 0, 400, 199, {1, 0, 0, 0}},    // wholly right: nothing
                      FillCase{0, 200, 319, 300, {1, 0, 0, 0}}));  // wholly below: nothing

TEST_F(Display, DrawBoxClipsEachEdgeOnItsOwn) {
  SetScreenMode(DisplayMode::Graphics);
  DrawBox(-5, 10, 100, 50, 12);
  ExpectScreenIs(
      [](int x, int y) {
        // The left edge lies at column -5 and is dropped. It must not slide to column 0, so
        // between the two rows only column 100 is lit.
        return ((y == 10 || y == 50) && x <= 100) || (x == 100 && y >= 10 && y <= 50);
      },
      12);
}

TEST_F(Display, DrawBoxOnTheScreenIsItsFourEdges) {
  SetScreenMode(DisplayMode::Graphics);
  DrawBox(30, 40, 10, 20, 9);  // corners in reverse order
  ExpectScreenIs(
      [](int x, int y) {
        const bool onRows = (y == 20 || y == 40) && x >= 10 && x <= 30;
        const bool onColumns = (x == 10 || x == 30) && y >= 20 && y <= 40;
        return onRows || onColumns;
      },
      9);
}

// Every line lights one pixel per step along its longer axis, within half a pixel of the true
// line, both ends included, and nothing else.
TEST_F(Display, DrawLineFollowsTheTrueLine) {
  struct Line {
    int x1, y1, x2, y2;
  };
  for (const Line& l : {Line{3, 4, 13, 9}, Line{100, 10, 97, 150}, Line{0, 199, 319, 0},
                        Line{50, 60, 40, 57}, Line{7, 7, 7, 7}}) {
    // Selecting the mode that is already active changes nothing, so the detour through the message
    // mode is what wipes the previous line.
    SetScreenMode(DisplayMode::Message);
    SetScreenMode(DisplayMode::Graphics);
    DrawLine(int16_t(l.x1), int16_t(l.y1), int16_t(l.x2), int16_t(l.y2), 7);
    // The longer axis sets the number of steps. From (100, 10) to (97, 150) the distances are 3
    // and 140, so the line runs along y and lights 141 pixels.
    const bool alongX = std::abs(l.x2 - l.x1) >= std::abs(l.y2 - l.y1);
    const int steps = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1));
    EXPECT_EQ(PixelsNot(Screen, 0), steps + 1) << l.x1 << "," << l.y1;
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        if (Screen[y * kFrameWidth + x] == 0) continue;
        // t is how far along the line the pixel lies, 0 at the first end and 1 at the second. The
        // single-point line has no length, so it takes 0 and avoids a division by zero.
        const double t = steps == 0 ? 0.0
                                    : double(alongX ? x - l.x1 : y - l.y1) /
                                          (alongX ? l.x2 - l.x1 : l.y2 - l.y1);
        // For the line from (3, 4) to (13, 9), column 4 gives t = 0.1 and a true row of 4.5, so
        // row 4 and row 5 both pass.
        const double trueMinor = alongX ? l.y1 + t * (l.y2 - l.y1) : l.x1 + t * (l.x2 - l.x1);
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 1.0);
        EXPECT_LE(std::abs((alongX ? y : x) - trueMinor), 0.5) << "pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(Screen[l.y1 * kFrameWidth + l.x1], 7);
    EXPECT_EQ(Screen[l.y2 * kFrameWidth + l.x2], 7);
  }
}

// A line running off the graphics screen keeps exactly the pixels it has on the larger message
// page, so clipping never bends it.
TEST_F(Display, ClippedLineKeepsItsPixels) {
  struct Line {
    int16_t x1, y1, x2, y2;
  };
  // All three lines fit within the 640 x 350 message page, so the first drawing is not clipped and
  // can serve as the model.
  for (const Line& l : {Line{10, 20, 600, 300}, Line{630, 5, 2, 340}, Line{319, 0, 319, 349}}) {
    SetScreenMode(DisplayMode::Message);
    DrawLine(l.x1, l.y1, l.x2, l.y2, 0x1F);  // the message mode keeps the low 4 bits
    // A copy, so the comparison does not depend on what the next mode switch leaves in
    // MessageModeScreen.
    const MessagePage whole = MessageModeScreen;
    SetScreenMode(DisplayMode::Graphics);
    DrawLine(l.x1, l.y1, l.x2, l.y2, 0x1F);
    // The same x and y are looked up with each buffer's own row width. Only the position is
    // compared, because the message page holds colour 15 where the graphics screen holds 0x1F.
    ExpectScreenIs([&](int x, int y) { return whole[y * kMessageWidth + x] != 0; }, 0x1F);
    for (uint8_t p : whole) ASSERT_TRUE(p == 0 || p == 15) << "message pixels hold 4 bits";
  }
}

TEST_F(Display, LineAcrossTheWholeCoordinateRangeIsCut) {
  SetScreenMode(DisplayMode::Graphics);
  // The ends are 65535 columns apart, more than a signed 16-bit difference can hold.
  DrawLine(-32768, 100, 32767, 100, 3);
  ExpectScreenIs([](int, int y) { return y == 100; }, 3);
  // Wipes the pixels only; the graphics mode stays selected for the next line.
  Screen.fill(0);
  DrawLine(50, 32767, 50, -32768, 4);
  ExpectScreenIs([](int x, int) { return x == 50; }, 4);
  Screen.fill(0);
  DrawLine(-32768, -32768, 32767, 32767, 5);  // the diagonal through (0, 0) and (199, 199)
  ExpectScreenIs([](int x, int y) { return x == y; }, 5);
}

TEST_F(Display, ConsoleModeDrawsNothing) {
  // No mode is selected here, so the test relies on the fixture starting in the console mode.
  DrawLine(0, 0, 100, 100, 9);
  DrawBox(0, 0, 100, 100, 9);
  FillBox(0, 0, 100, 100, 9);
  EXPECT_EQ(PixelsNot(Screen, 0), 0);
  EXPECT_EQ(PixelsNot(MessageModeScreen, 0), 0);
}

TEST_F(Display, PutImageFillsTheBottomRightCorner) {
  SetScreenMode(DisplayMode::Graphics);
  // A background of 99 shows that the picture's colour 0 is really drawn and not left out as
  // transparent.
  Screen.fill(99);
  // The last place that fits: 304 + 16 = 320 and 184 + 16 = 200.
  PutImage(304, 184, Gradient16());
  for (int y = 184; y < 200; ++y) {
    for (int x = 304; x < 320; ++x) {
      ASSERT_EQ(Screen[y * kFrameWidth + x], (x - 304) + 16 * (y - 184)) << x << "," << y;
    }
  }
  // The pixels just left of and just above the picture must keep the background.
  EXPECT_EQ(Screen[184 * kFrameWidth + 303], 99);
  EXPECT_EQ(Screen[183 * kFrameWidth + 304], 99);
}

TEST_F(Display, PutImageOffTheScreenIsAnIllegalFunctionCall) {
  struct Place {
    int16_t x, y;
  };
  // Each place is one pixel too far on one side: 305 + 16 = 321, 185 + 16 = 201, or a coordinate
  // of -1.
  for (const Place& p : {Place{305, 184}, Place{-1, 0}, Place{304, 185}, Place{0, -1}}) {
    ResetRuntime();  // the console mode keeps the report in the console log
    EXPECT_EQ(ExitStatus([&] { PutImage(p.x, p.y, Gradient16()); }), 5) << p.x << "," << p.y;
    // Searching backwards from position 0 can only match at the start, so this checks how the log
    // begins.
    EXPECT_EQ(ConsoleLog().rfind("Illegal function call in module ", 0), 0u) << ConsoleLog();
    EXPECT_EQ(PixelsNot(Screen, 0), 0) << "nothing drawn";
  }
  // Width and height are unsigned words: a huge picture never fits, it does not wrap negative.
  for (const auto& image :
       {MakeImage(0xFFF8, 1, {1}), MakeImage(8, 0xFFFF, {1}), MakeImage(8, 201, {1})}) {
    // 0xFFF8 / 8 is 8191 pixels, while as a signed word it would be -8 and give a width of -1 that
    // seems to fit. A height of 0xFFFF would likewise read as -1, and 201 is one row too many.
    EXPECT_EQ(ExitStatus([&] { PutImage(0, 0, image); }), 5);
    EXPECT_EQ(PixelsNot(Screen, 0), 0) << "nothing drawn";
  }
}

TEST_F(Display, PutImageWidthIsTheWidthFieldOverEight) {
  SetScreenMode(DisplayMode::Graphics);
  // 130 / 8 is 16 with the remainder dropped, so the 32 pixels fill two rows of 16.
  PutImage(0, 0, MakeImage(130, 2, std::vector<uint8_t>(32, 7)));
  ExpectScreenIs([](int x, int y) { return x < 16 && y < 2; }, 7);
}

TEST_F(Display, PutImageReadsZeroPastTheEndOfItsBytes) {
  SetScreenMode(DisplayMode::Graphics);
  Screen.fill(99);
  // The second row starts with the fifth byte, and its other three pixels are drawn as 0 over the
  // background of 99.
  PutImage(10, 10, MakeImage(4 * 8, 2, {1, 2, 3, 4, 5}));  // 8 pixels claimed, 5 present
  const uint8_t expected[2][4] = {{1, 2, 3, 4}, {5, 0, 0, 0}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Screen[(10 + r) * kFrameWidth + 10 + c], expected[r][c]);
  }
  EXPECT_EQ(Screen[10 * kFrameWidth + 14], 99);
  // A status of -1 means that the call returned without stopping the program.
  EXPECT_EQ(ExitStatus([] { PutImage(0, 0, {}); }), -1) << "an empty span is a 0x0 picture";
}

TEST_F(Display, SelectingTheActiveModeChangesNothing) {
  SetScreenMode(DisplayMode::Graphics);
  SetPaletteEntry(1, 10, 20, 30);
  FillBox(0, 0, 9, 9, 1);
  SetTextColour(44);
  PrintText(std::string_view("\0\0", 2), false);  // moves the cursor, draws blank cells
  const Frame before = Screen;
  SetScreenMode(DisplayMode::Graphics);
  EXPECT_EQ(Screen, before);
  EXPECT_EQ(GetPaletteEntry(1), (Rgb{10, 20, 30}));
  // Two characters moved the cursor from column 1 to column 3; a mode switch that did its full
  // work would have put it back to 1.
  EXPECT_EQ(TextColumn(), 3);
  SetTextColour(255);  // still the graphics mode's range
}

TEST_F(Display, ModeSwitchWipesThePictureAndLoadsTheDefaultPalette) {
  SetScreenMode(DisplayMode::Graphics);
  // Every entry is changed, so one that the switch failed to reload would show in the comparison.
  for (int i = 0; i < 256; ++i) SetPaletteEntry(int16_t(i), 1, 2, 3);
  Screen.fill(8);
  SetScreenMode(DisplayMode::Message);
  EXPECT_EQ(CurrentPalette(), DefaultPalette());
  EXPECT_EQ(PixelsNot(MessageModeScreen, 0), 0);
  // The way back needs something to reset as well: without that, the cursor would stay behind
  // "abc" and not return to row 1, column 1.
  MessageModeScreen.fill(5);
  PrintText("abc", false);
  SetScreenMode(DisplayMode::Graphics);
  EXPECT_EQ(PixelsNot(Screen, 0), 0);
  EXPECT_EQ(CurrentPalette(), DefaultPalette());
  EXPECT_EQ(TextRow(), 1);
  EXPECT_EQ(TextColumn(), 1);
}

TEST_F(Display, ClearScreenKeepsThePalette) {
  SetScreenMode(DisplayMode::Graphics);
  // This entry is changed on purpose: clearing must not load the default palette, as a mode switch
  // does.
  SetPaletteEntry(200, 63, 0, 0);
  Screen.fill(200);
  PrintText("text", true);
  ClearScreen();
  EXPECT_EQ(PixelsNot(Screen, 0), 0);
  EXPECT_EQ(GetPaletteEntry(200), (Rgb{63, 0, 0}));
  EXPECT_EQ(TextRow(), 1);
  EXPECT_EQ(TextColumn(), 1);
}

TEST_F(Display, UnknownModeIsAnIllegalFunctionCall) {
  EXPECT_EQ(ExitStatus([] { SetScreenMode(static_cast<DisplayMode>(13)); }), 5);
}

TEST_F(Display, PaletteComponentsKeepTheirLowSixBits) {
  // Masking with 63 turns 64 into 0 and 65 into 1, and leaves 63 of 127.
  SetPaletteEntry(5, 64, 65, 127);
  EXPECT_EQ(GetPaletteEntry(5), (Rgb{0, 1, 63}));
  // -1 has all its bits set, so its low six give 63.
  SetPaletteEntry(255, 63, -1, 0);
  EXPECT_EQ(GetPaletteEntry(255), (Rgb{63, 63, 0}));
  EXPECT_EQ(CurrentPalette()[255], (Rgb{63, 63, 0}));
  // The index is checked and not masked: 256 must not wrap round to entry 0.
  EXPECT_EQ(ExitStatus([] { SetPaletteEntry(256, 0, 0, 0); }), 5);
  EXPECT_EQ(ExitStatus([] { SetPaletteEntry(-1, 0, 0, 0); }), 5);
}

TEST_F(Display, DefaultPaletteHoldsTheStandardColours) {
  struct Entry {
    int index;
    Rgb rgb;
  };
  const Entry entries[] = {
      {0, {0, 0, 0}},     {1, {0, 0, 42}},    {4, {42, 0, 0}},   {6, {42, 21, 0}},
      {7, {42, 42, 42}},  {8, {21, 21, 21}},  {9, {21, 21, 63}}, {14, {63, 63, 21}},
      {15, {63, 63, 63}}, {16, {0, 0, 0}},    {17, {5, 5, 5}},   {23, {24, 24, 24}},
      {28, {45, 45, 45}}, {31, {63, 63, 63}}, {32, {0, 0, 63}},  {40, {63, 0, 0}},
      {248, {0, 0, 0}},   {255, {0, 0, 0}},
  };
  for (const Entry& e : entries) EXPECT_EQ(DefaultPalette()[e.index], e.rgb) << e.index;
  // The table above samples a few entries; this loop holds all of them to the six-bit range.
  for (const Rgb& rgb : DefaultPalette()) {
    EXPECT_LE(std::max({rgb.r, rgb.g, rgb.b}), 63);
  }
}

}  // namespace
