// The fades to black and white, the fades up from a file, the cross-fade, and setting and
// saving the palette through files, with their pacing in display frames.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/palette_fx.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/timing.h"
#include "world_fixture.h"

namespace {

class PaletteTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetScreenMode(DisplayMode::Graphics);
  }
  // Sets the display palette from a buffer laid out like a palette file.
  void Show(const std::vector<uint8_t>& palette) {
    for (int i = 0; i < 256; ++i) {
      SetPaletteEntry(i, palette[4 * i], palette[4 * i + 1], palette[4 * i + 2]);
    }
  }
  static Rgb Entry(const std::vector<uint8_t>& palette, int i) {
    return {palette[4 * i], palette[4 * i + 1], palette[4 * i + 2]};
  }
  // Frames of virtual time that `action` takes.
  template <typename Action>
  int64_t FramesOf(Action action) {
    const int64_t start = FramesPassed();
    action();
    return FramesPassed() - start;
  }
  // Runs `action` and returns the display palette as it stood at each wait for the display.
  template <typename Action>
  std::vector<DisplayPalette> PalettesAtWaits(Action action) {
    std::vector<DisplayPalette> seen;
    host.onSleep = [&] { seen.push_back(CurrentPalette()); };
    action();
    host.onSleep = nullptr;
    return seen;
  }
};

TEST_F(PaletteTest, FadeOutHundredTakes101FramesToBlackLeavingEntryZero) {
  Show(PatternPalette(5));
  SetPaletteEntry(0, 63, 20, 7);
  SetPaletteEntry(255, 63, 63, 63);
  EXPECT_EQ(FramesOf([] { FadeOut(100); }), 101);
  EXPECT_EQ(GetPaletteEntry(0), (Rgb{63, 20, 7}));
  for (int i = 1; i < 256; ++i) EXPECT_EQ(GetPaletteEntry(i), (Rgb{0, 0, 0})) << "entry " << i;
}

TEST_F(PaletteTest, FadeOutPassesLowerByOneAndOnlyLongFadesWait) {
  const struct {
    int16_t n;
    int passes;
    int64_t frames;
  } cases[] = {
      {0, 1, 0},   {2, 3, 0},    {3, 4, 4},
      {-1, 0, 0},  {-128, 0, 0}, {0x100 + 2, 3, 0},  // only the low byte counts
      {200, 0, 0},                                   // low byte 0xC8 reads as -56: no pass
  };
  for (const auto& c : cases) {
    SetPaletteEntry(0, 10, 10, 10);
    SetPaletteEntry(1, 40, 1, 63);
    SetPaletteEntry(2, 2, 2, 2);
    EXPECT_EQ(FramesOf([&] { FadeOut(c.n); }), c.frames) << "n = " << c.n;
    auto lowered = [&](int v) { return static_cast<uint8_t>(v > c.passes ? v - c.passes : 0); };
    EXPECT_EQ(GetPaletteEntry(1), (Rgb{lowered(40), lowered(1), lowered(63)})) << "n = " << c.n;
    EXPECT_EQ(GetPaletteEntry(2), (Rgb{lowered(2), lowered(2), lowered(2)})) << "n = " << c.n;
    EXPECT_EQ(GetPaletteEntry(0), (Rgb{10, 10, 10}));
  }
}

TEST_F(PaletteTest, FadeToWhiteRaisesEntriesOneToMaximum) {
  Show(PatternPalette(9));
  SetPaletteEntry(0, 1, 2, 3);
  SetPaletteEntry(7, 62, 63, 0);
  FadeToWhite(1);
  EXPECT_EQ(GetPaletteEntry(7), (Rgb{63, 63, 2}));
  FadeToWhite(-1);  // low byte read as signed: no pass
  FadeToWhite(0x180);
  EXPECT_EQ(GetPaletteEntry(7), (Rgb{63, 63, 2}));
  EXPECT_EQ(FramesOf([] { FadeToWhite(100); }), 101);
  EXPECT_EQ(GetPaletteEntry(0), (Rgb{1, 2, 3}));
  for (int i = 1; i < 256; ++i) EXPECT_EQ(GetPaletteEntry(i), (Rgb{63, 63, 63})) << "entry " << i;
}

TEST_F(PaletteTest, FadeInRisesOneUnitAFrameUntilEachTargetIsMet) {
  std::vector<uint8_t> target = PatternPalette(3);
  const uint8_t entry10[3] = {63, 0, 30};
  for (int k = 0; k < 3; ++k) target[4 * 10 + k] = entry10[k];
  WritePalette("target", target);
  Show(PatternPalette(40));

  const int64_t start = FramesPassed();
  const std::vector<DisplayPalette> steps = PalettesAtWaits([] { FadeIn("target"); });
  EXPECT_EQ(FramesPassed() - start, 64);
  ASSERT_EQ(steps.size(), 64u);  // one display frame a step
  for (size_t s = 0; s < steps.size(); ++s) {
    const int after = static_cast<int>(s) + 1;  // steps taken
    EXPECT_EQ(steps[s][10], (Rgb{static_cast<uint8_t>(std::min(after, 63)), 0,
                                 static_cast<uint8_t>(std::min(after, 30))}))
        << "after step " << after;
  }
  // Full intensity is a rise of 63 units: it arrives with the 63rd step, and the 64th finds every
  // component already at its target.
  EXPECT_EQ(steps[61][10].r, 62);
  EXPECT_EQ(steps[63], steps[62]);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(GetPaletteEntry(i), Entry(target, i)) << "entry " << i;
}

TEST_F(PaletteTest, FadeFromWhiteFallsToTheFileInSixtyFourFrames) {
  const std::vector<uint8_t> target = PatternPalette(11);
  WritePalette("dusk", target);
  const std::vector<DisplayPalette> steps = PalettesAtWaits([] { FadeFromWhite("dusk"); });
  ASSERT_EQ(steps.size(), 64u);
  EXPECT_EQ(steps[0][0].r, std::max(62, static_cast<int>(target[0])));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(GetPaletteEntry(i), Entry(target, i)) << "entry " << i;
}

TEST_F(PaletteTest, CrossFadeMovesLinearlyInSixtyFiveFramesRoundingDown) {
  std::vector<uint8_t> dawn = PatternPalette(1);
  std::vector<uint8_t> noon = PatternPalette(2);
  dawn[4 * 20] = 10;
  noon[4 * 20] = 63;
  WritePalette("dawn", dawn);
  WritePalette("noon", noon);
  const struct {
    std::string_view from, to;
    int a, b;  // entry 20's red at both ends
  } cases[] = {{"dawn", "noon", 10, 63}, {"", "noon", 0, 63}, {"dawn", "", 10, 0}};
  for (const auto& c : cases) {
    Show(PatternPalette(30));
    const std::vector<DisplayPalette> steps = PalettesAtWaits([&] { CrossFade(c.from, c.to); });
    ASSERT_EQ(steps.size(), 65u) << c.from << " to " << c.to;
    for (int s = 0; s <= 64; ++s) {
      EXPECT_EQ(steps[s][20].r, ((64 - s) * c.a + s * c.b) / 64) << "step " << s;
    }
    EXPECT_EQ(steps[0][21], c.from.empty() ? Rgb{} : Entry(dawn, 21));
    EXPECT_EQ(steps[64][21], c.to.empty() ? Rgb{} : Entry(noon, 21));
  }
}

TEST_F(PaletteTest, SavedPaletteRestoresEveryEntryExactly) {
  Show(PatternPalette(17));
  SetPaletteEntry(255, 63, 62, 61);
  const DisplayPalette saved = CurrentPalette();
  SavePalette("keep");
  // The file holds 1023 data bytes: entry 255 without its spare byte.
  const std::string file = ReadWholeFile(dir + "/keep.pal");
  ASSERT_EQ(file.size(), 7u + 1023u);
  EXPECT_EQ(static_cast<uint8_t>(file[5]) | static_cast<uint8_t>(file[6]) << 8, 1023);
  SetPaletteFromFile("");
  EXPECT_EQ(CurrentPalette(), DisplayPalette{});  // the empty name: all black
  SetPaletteFromFile("keep");
  EXPECT_EQ(CurrentPalette(), saved);
}

TEST_F(PaletteTest, EmptyNameSavesNothing) {
  SavePalette("");
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PaletteTest, FileOf1023BytesSetsEntry255) {
  std::vector<uint8_t> palette = PatternPalette(4, 1023);
  palette[1020] = 33;
  palette[1021] = 44;
  palette[1022] = 55;
  WritePalette("short", palette);
  SetPaletteFromFile("short");
  EXPECT_EQ(GetPaletteEntry(255), (Rgb{33, 44, 55}));
  EXPECT_EQ(GetPaletteEntry(1), Entry(palette, 1));
}

TEST_F(PaletteTest, StartupPaletteIsSetAtOnceFromNmedia) {
  const std::vector<uint8_t> palette = PatternPalette(8);
  WritePalette("nmedia", palette);
  EXPECT_EQ(FramesOf([] { LoadStartupPalette(); }), 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(GetPaletteEntry(i), Entry(palette, i));
}

TEST_F(PaletteTest, UnreadableFilesStopWithThePaletteUntouched) {
  WritePalette("long", PatternPalette(1, 1025));
  std::vector<uint8_t> cut = PatternPalette(1);
  Write("cut.pal", DumpFileBytes(std::span(cut).first(500), 1024));
  WritePalette("nmedia", PatternPalette(1, 1027));
  Show(PatternPalette(50));
  const DisplayPalette before = CurrentPalette();
  const struct {
    std::function<void()> action;
    std::string message;
  } cases[] = {
      {[] { FadeIn("long"); }, "Bad file mode"},
      {[] { SetPaletteFromFile("long"); }, "Bad file mode"},
      {[] { SetPaletteFromFile("cut"); }, "Bad file mode"},  // shorter than its length says
      {[] { CrossFade("", "long"); }, "Bad file mode"},
      {[] { FadeFromWhite("missing"); }, "File not found"},
      {[] { FadeIn(""); }, "File not found"},  // no test for the empty name: ".pal"
      {[] { LoadStartupPalette(); }, "Bad file mode"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FatalMessage(c.action), c.message);
    EXPECT_EQ(CurrentPalette(), before);
  }
}

}  // namespace
