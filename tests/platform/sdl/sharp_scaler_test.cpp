// The window's sharp scaling: the steps of each axis, the one-pass scaler and its partial rows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sharp_scaler.h"

namespace {

struct AxisCase {
  int source, screen;
  std::vector<ScaleStep> firstSteps;  // the expected start of the axis
};

class SharpAxisTest : public testing::TestWithParam<AxisCase> {};

TEST_P(SharpAxisTest, StartsAsExpectedAndBlendsAtMostOnePixelABand) {
  const AxisCase& c = GetParam();
  const std::vector<ScaleStep> steps = SharpAxis(c.source, c.screen);
  ASSERT_EQ(steps.size(), static_cast<size_t>(c.screen));
  for (size_t i = 0; i < c.firstSteps.size(); ++i) {
    EXPECT_EQ(steps[i].source, c.firstSteps[i].source) << "screen pixel " << i;
    EXPECT_EQ(steps[i].blend, c.firstSteps[i].blend) << "screen pixel " << i;
  }
  // Every source pixel is shown, in order; enlarged, the edges are the edge pixels unblended.
  if (c.screen >= c.source) {
    EXPECT_EQ(steps.front(), (ScaleStep{0, 0}));
    EXPECT_EQ(steps.back(), (ScaleStep{static_cast<uint16_t>(c.source - 1), 0}));
  }
  int run = 0;  // pixels in a row blended between the same two source pixels
  for (size_t i = 1; i < steps.size(); ++i) {
    const ScaleStep a = steps[i - 1], b = steps[i];
    EXPECT_LE(a.source, b.source) << "screen pixel " << i;
    EXPECT_LE(b.source, a.source + (a.blend != 0 ? 1 : 0) + 1) << "a source pixel skipped at " << i;
    EXPECT_LT(b.blend, 256);
    run = b.blend != 0 && a.blend != 0 && a.source == b.source ? run + 1 : 0;
    // Enlarging never blends two screen pixels in a row; shrinking (the message mode in a small
    // window) may blend every one, but still only between neighbours.
    if (c.screen >= c.source) {
      EXPECT_EQ(run, 0) << "two blended pixels in a row at " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SharpAxisTest,
    testing::Values(
        // Whole factors: pure blocks.
        AxisCase{320, 960, {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}}},
        AxisCase{320, 320, {{0, 0}, {1, 0}, {2, 0}}},
        // Half a pixel: the middle screen pixel is an even blend.
        AxisCase{2, 5, {{0, 0}, {0, 0}, {0, 128}, {1, 0}, {1, 0}}},
        // The 4:3 correction at 960x720: 3.6 rows a source row, one blended row a band.
        AxisCase{200, 720, {{0, 0}, {0, 0}, {0, 0}, {0, 100}, {1, 0}, {1, 0}, {1, 0}}},
        AxisCase{200, 960, {}},   // 1280x1000: 4.8 rows a source row
        AxisCase{320, 1440, {}},  // 1920x1080 full screen: 4.5 columns a source column
        AxisCase{200, 1080, {}}, AxisCase{350, 720, {}},  // the message mode
        AxisCase{640, 960, {}},
        AxisCase{640, 320, {}}));  // the message mode in the smallest window

TEST(MixPixels, BlendsEachByteApart) {
  struct Case {
    uint32_t a, b, weight, expected;
  };
  for (const Case& c : std::vector<Case>{{0x00000000u, 0xFFFFFFFFu, 128, 0x7F7F7F7Fu},
                                         {0x12345678u, 0x9ABCDEF0u, 0, 0x12345678u},
                                         {0x12345678u, 0x9ABCDEF0u, 256, 0x9ABCDEF0u},
                                         {0xFF000000u, 0x000000FFu, 64, 0xBF00003Fu},
                                         {0x00FF00FFu, 0xFF00FF00u, 192, 0xBF3FBF3Fu}}) {
    EXPECT_EQ(MixPixels(c.a, c.b, c.weight), c.expected) << std::hex << c.a << " " << c.b;
  }
}

// A 2x2 picture of four colours on a 5x5 screen: corners pure, the middle row and column blend.
TEST(SharpScaler, ScalesBlocksAndBlendsTheMiddle) {
  ScreenColours colours{};
  colours[1] = 0x00000000u;
  colours[2] = 0x00FF0000u;
  colours[3] = 0x0000FF00u;
  colours[4] = 0x000000FFu;
  const uint8_t pixels[] = {1, 2, 3, 4};
  SharpScaler scaler;
  scaler.Resize(2, 2, 5, 5);
  std::vector<uint32_t> screen(5 * 5, 0xDEADBEEFu);
  scaler.Scale(pixels, 0xFF, colours, reinterpret_cast<uint8_t*>(screen.data()), 5 * 4, 0, 4);
  auto at = [&](int x, int y) { return screen[static_cast<size_t>(y * 5 + x)]; };
  EXPECT_EQ(at(0, 0), colours[1]);
  EXPECT_EQ(at(4, 0), colours[2]);
  EXPECT_EQ(at(0, 4), colours[3]);
  EXPECT_EQ(at(4, 4), colours[4]);
  EXPECT_EQ(at(1, 1), colours[1]);
  EXPECT_EQ(at(3, 3), colours[4]);
  EXPECT_EQ(at(2, 0), MixPixels(colours[1], colours[2], 128));
  EXPECT_EQ(at(0, 2), MixPixels(colours[1], colours[3], 128));
  EXPECT_EQ(at(2, 2), MixPixels(MixPixels(colours[1], colours[2], 128),
                                MixPixels(colours[3], colours[4], 128), 128));
}

// A partial scale writes its rows and no others; RowsShowing names the rows a change reaches.
TEST(SharpScaler, WritesOnlyTheRowsAsked) {
  ScreenColours colours{};
  for (int i = 0; i < 256; ++i)
    colours[static_cast<size_t>(i)] = 0x01010101u * static_cast<uint32_t>(i);
  std::vector<uint8_t> pixels(16 * 10);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
  SharpScaler scaler;
  scaler.Resize(16, 10, 48, 36);
  int first = 0, last = 0;
  scaler.RowsShowing(4, 4, first, last);
  // Source row 4 covers 3.6 screen rows from 14.4: rows 14..17 (with the blends either side).
  EXPECT_EQ(first, 14);
  EXPECT_EQ(last, 17);
  for (int y = first; y <= last; ++y) {
    const ScaleStep step = scaler.Rows()[static_cast<size_t>(y)];
    EXPECT_TRUE(step.source == 4 || step.source + 1 == 4) << "row " << y;
  }
  std::vector<uint32_t> full(48 * 36), part(48 * 36, 0xDEADBEEFu);
  scaler.Scale(pixels.data(), 0xFF, colours, reinterpret_cast<uint8_t*>(full.data()), 48 * 4, 0,
               35);
  scaler.Scale(pixels.data(), 0xFF, colours, reinterpret_cast<uint8_t*>(part.data()), 48 * 4, first,
               last);
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 48; ++x) {
      const size_t i = static_cast<size_t>(y * 48 + x);
      if (y >= first && y <= last) {
        ASSERT_EQ(part[i], full[i]) << x << "," << y;
      } else {
        ASSERT_EQ(part[i], 0xDEADBEEFu) << x << "," << y;
      }
    }
  }
  // Each blended row blends, byte by byte, the unblended rows of its two source rows.
  auto pureRowOf = [&](int source) {
    for (int y = 0; y < 36; ++y) {
      if (scaler.Rows()[static_cast<size_t>(y)] == ScaleStep{static_cast<uint16_t>(source), 0})
        return y;
    }
    return -1;
  };
  // Three screen columns a source column (a whole factor, widened without the column table):
  // unblended rows show their source pixels.
  for (int y = 0; y < 36; ++y) {
    const ScaleStep step = scaler.Rows()[static_cast<size_t>(y)];
    if (step.blend != 0) continue;
    for (int x = 0; x < 48; ++x) {
      ASSERT_EQ(full[static_cast<size_t>(y * 48 + x)],
                colours[pixels[static_cast<size_t>(step.source * 16 + x / 3)]])
          << x << "," << y;
    }
  }
  for (int y = 0; y < 36; ++y) {
    const ScaleStep step = scaler.Rows()[static_cast<size_t>(y)];
    if (step.blend == 0) continue;
    const int upper = pureRowOf(step.source), lower = pureRowOf(step.source + 1);
    ASSERT_GE(upper, 0);
    ASSERT_GE(lower, 0);
    for (int x = 0; x < 48; ++x) {
      ASSERT_EQ(full[static_cast<size_t>(y * 48 + x)],
                MixPixels(full[static_cast<size_t>(upper * 48 + x)],
                          full[static_cast<size_t>(lower * 48 + x)], step.blend))
          << x << "," << y;
    }
  }
  scaler.RowsShowing(20, 19, first, last);
  EXPECT_GT(first, last);
}

}  // namespace
