// What the hosts keep of the picture they show: a change of mode, palette or any pixel is seen,
// and only the band of rows that changed is sent again.
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/kit/screen_colour.h"
#include "platform/kit/shown_picture.h"
#include "platform/palette.h"
#include "platform/runtime_fixture.h"

namespace {

class ShownPictureTest : public RuntimeTest {
 protected:
  // Shows the graphics mode with a pattern, as a host would at its first present.
  void ShowPattern() {
    SetScreenMode(DisplayMode::Graphics);
    for (int i = 0; i < kFrameBytes; ++i) Screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
    shown_.Take(PictureOfActiveMode(), false);
    ASSERT_FALSE(shown_.Differs());
  }
  ShownPicture shown_;
};

TEST_F(ShownPictureTest, ThePictureOfEachModeHasItsSizeAndColours) {
  struct Case {
    DisplayMode mode;
    int width, height, colours;
    uint8_t mask;
  };
  for (const Case& c : {Case{DisplayMode::Console, 0, 0, 256, 0xFF},
                        Case{DisplayMode::Graphics, 320, 200, 256, 0xFF},
                        Case{DisplayMode::Message, 640, 350, 16, 0x0F}}) {
    SetScreenMode(c.mode);
    const ActivePicture picture = PictureOfActiveMode();
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.colours, c.colours);
    EXPECT_EQ(picture.mask, c.mask);
    EXPECT_EQ(picture.pixels == nullptr, c.mode == DisplayMode::Console);
  }
}

TEST_F(ShownPictureTest, TakeSendsOnlyTheBandOfRowsThatChanged) {
  struct Case {
    const char* what;
    std::vector<int> rows;  // rows whose first pixel changes
    int first, last;        // -1, -1: no row at all (firstRow past lastRow)
  };
  const Case cases[] = {
      {"one row", {57}, 57, 57},
      {"the top and the bottom", {0, 199}, 0, 199},
      {"two rows apart", {10, 20}, 10, 20},
      {"nothing", {}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowPattern();
    for (int row : c.rows) Screen[row * kFrameWidth] ^= 0x55;
    EXPECT_EQ(shown_.Differs(), !c.rows.empty());
    const ShownPicture::Change change = shown_.Take(PictureOfActiveMode(), false);
    EXPECT_FALSE(change.everything);
    if (c.first < 0) {
      EXPECT_GT(change.firstRow, change.lastRow);
    } else {
      EXPECT_EQ(change.firstRow, c.first);
      EXPECT_EQ(change.lastRow, c.last);
    }
    EXPECT_FALSE(shown_.Differs());
    EXPECT_EQ(shown_.Pixels(), std::vector<uint8_t>(Screen.begin(), Screen.end()));
  }
}

TEST_F(ShownPictureTest, AModeOrPaletteChangeOrAForcedRedrawSendsEverything) {
  ShowPattern();
  EXPECT_TRUE(shown_.Take(PictureOfActiveMode(), true).everything);

  SetPaletteEntry(3, 63, 0, 0);
  EXPECT_TRUE(shown_.Differs());
  ShownPicture::Change change = shown_.Take(PictureOfActiveMode(), false);
  EXPECT_TRUE(change.everything);
  EXPECT_EQ(change.lastRow, 199);
  EXPECT_EQ(PackRgb(shown_.Palette()[3]), 0xFF0000u);

  SetScreenMode(DisplayMode::Message);
  EXPECT_TRUE(shown_.Differs());
  change = shown_.Take(PictureOfActiveMode(), false);
  EXPECT_TRUE(change.everything);
  EXPECT_EQ(shown_.Mode(), DisplayMode::Message);
  EXPECT_EQ(shown_.Pixels().size(), size_t{640 * 350});

  SetScreenMode(DisplayMode::Console);
  EXPECT_TRUE(shown_.Differs());
  shown_.Take(PictureOfActiveMode(), false);
  EXPECT_TRUE(shown_.Pixels().empty());
  Screen[0] ^= 1;  // the console shows no picture: nothing of it counts
  EXPECT_FALSE(shown_.Differs());
}

}  // namespace
