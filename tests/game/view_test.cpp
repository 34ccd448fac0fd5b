// The tile table, the composed view at rest and while it slides, and the hero sprite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tile_table.h"
#include "game_fixture.h"
#include "platform/display.h"
#include "platform/display_types.h"

namespace {

class ViewTest : public GameTest {};

TEST_F(ViewTest, TileTableByStyle) {
  const struct {
    int16_t code;
    const char* style0;
    const char* style1;
    const char* style3;
  } rows[] = {
      {0, "grass1.mdt", "water1.mdt", "sky1.mdt"},
      {-99, "", "", "sky1.mdt"},
      {-35, "bedbot.mdt", "bedbot.mdt", "bedbot.mdt"},
      {-2, "water1.mdt", "water1.mdt", "water1.mdt"},
      {1, "grass1.mdt", "grass1.mdt", "grass1.mdt"},
      {200, "castle1.mdt", "castle1.mdt", "castle1.mdt"},
      {300, "floor1.mdt", "floor1.mdt", "floor1.mdt"},
      {301, "grass1.mdt", "grass1.mdt", "grass1.mdt"},
      {401, "sdown1.mdt", "sdown1.mdt", "sdown1.mdt"},
      {1001, "king1.mdt", "king1.mdt", "king1.mdt"},
      {1002, "advisor.mdt", "advisor.mdt", "advisor.mdt"},
      // Enterable or special codes with no picture.
      {2, "", "", ""},
      {9, "", "", ""},
      {20, "", "", ""},
      {199, "", "", ""},
      {2000, "", "", ""},
      {-3, "", "", ""},
      {-100, "", "", ""},
  };
  for (const auto& row : rows) {
    const std::pair<int16_t, const char*> styles[] = {
        {0, row.style0}, {1, row.style1}, {3, row.style3}};
    for (const auto& [style, name] : styles) {
      const std::span<const uint8_t> picture = TilePicture(row.code, style);
      if (std::string_view(name).empty()) {
        EXPECT_TRUE(picture.empty()) << "code " << row.code << " style " << style;
      } else {
        EXPECT_EQ(picture.data(), Picture(name).data())
            << "code " << row.code << " style " << style;
        EXPECT_EQ(picture.size(), 260u);
      }
    }
    // Styles other than 0, 1 and 3 have no table at all.
    for (int16_t style : {2, 4, -1}) {
      EXPECT_TRUE(TilePicture(row.code, style).empty()) << "code " << row.code;
    }
  }
}

TEST_F(ViewTest, AtRestTheViewShowsTwentyByTwelveAndAHalfCells) {
  MapStyle = 3;
  ViewX = 4;
  ViewY = 7;
  // Mark the view's edges: column 0, the last whole column 19, the half row 12, and the cells
  // that lie off the screen at rest.
  for (int r = -1; r <= 13; ++r) {
    MapGrid.Set(ViewX - 1, ViewY + r, 1001);
    MapGrid.Set(ViewX + 19, ViewY + r, -35);
    MapGrid.Set(ViewX + 20, ViewY + r, 1002);
  }
  for (int c = 0; c <= 18; ++c) {
    MapGrid.Set(ViewX + c, ViewY + 12, -2);
    MapGrid.Set(ViewX + c, ViewY + 13, 1002);
    MapGrid.Set(ViewX + c, ViewY - 1, 1002);
  }
  DrawView();
  EXPECT_EQ(Screen, BackBuffer);
  EXPECT_EQ(At(Screen, 0, 0), ColourOf("sky1.mdt"));  // view column 0: empty cell
  EXPECT_EQ(At(Screen, 303, 0), ColourOf("sky1.mdt"));
  EXPECT_EQ(At(Screen, 304, 0), ColourOf("bedbot.mdt"));  // column 19
  EXPECT_EQ(At(Screen, 319, 199), ColourOf("bedbot.mdt"));
  EXPECT_EQ(At(Screen, 0, 192), ColourOf("water1.mdt"));  // row 12, its top 8 rows
  EXPECT_EQ(At(Screen, 300, 199), ColourOf("water1.mdt"));
  EXPECT_EQ(At(Screen, 0, 191), ColourOf("sky1.mdt"));
  int offScreenCells = 0;
  for (uint8_t pixel : Screen)
    offScreenCells += pixel == ColourOf("advisor.mdt") || pixel == ColourOf("king1.mdt");
  EXPECT_EQ(offScreenCells, 0);  // columns -1 and 20, rows -1 and 13 stay off the screen
  // The hero: 16x16 at (160, 92), four rows above its cell, facing down before any step.
  EXPECT_EQ(At(Screen, 160, 92), ColourOf("yf1.mdt"));
  EXPECT_EQ(At(Screen, 175, 107), ColourOf("yf1.mdt"));
  EXPECT_EQ(At(Screen, 176, 92), ColourOf("sky1.mdt"));
  EXPECT_EQ(At(Screen, 160, 108), ColourOf("sky1.mdt"));
  EXPECT_EQ(At(Screen, 160, 91), ColourOf("sky1.mdt"));
  EXPECT_EQ(DrawViewCount, 1);
}

TEST_F(ViewTest, SlidingBringsTheOffScreenRowsAndColumnsIntoView) {
  MapStyle = 0;
  for (int i = -1; i <= 20; ++i) {
    MapGrid.Set(20, i, 1002);  // view column 20
    MapGrid.Set(-1, i, 1001);  // view column -1
    MapGrid.Set(i, 13, -35);   // view row 13
    MapGrid.Set(i, -1, -34);   // view row -1
  }
  const struct {
    int16_t facing;
    const char* picture;
    int x, y;                // a pixel that the off-screen cell now covers
    int outsideX, outsideY;  // and one just beyond it
  } cases[] = {
      {3, "advisor.mdt", 304, 50, 303, 50},  // walking right: the cells move left
      {4, "king1.mdt", 15, 50, 16, 50},      // walking left
      {2, "bedbot.mdt", 50, 192, 50, 191},   // walking down: row 13 at rows 192..199
      {1, "bedtop.mdt", 50, 15, 50, 16},     // walking up
  };
  for (const auto& c : cases) {
    BackBuffer.fill(0);
    Facing = c.facing;
    ScrollOffset = 16;
    DrawView();
    EXPECT_EQ(At(Screen, c.x, c.y), ColourOf(c.picture)) << "facing " << c.facing;
    EXPECT_EQ(At(Screen, c.outsideX, c.outsideY), ColourOf("grass1.mdt")) << "facing " << c.facing;
  }
  // Half-way: walking right by 8, column 20 shows its left half at columns 312..319, and the
  // hero stays where it stands at rest.
  BackBuffer.fill(0);
  Facing = 3;
  ScrollOffset = 8;
  WalkFrame = 0;
  DrawView();
  EXPECT_EQ(At(Screen, 312, 0), ColourOf("advisor.mdt"));
  EXPECT_EQ(At(Screen, 311, 0), ColourOf("grass1.mdt"));
  EXPECT_EQ(At(Screen, 160, 92), ColourOf("yr1.mdt"));
  EXPECT_EQ(At(Screen, 175, 107), ColourOf("yr1.mdt"));
  EXPECT_EQ(At(Screen, 159, 92), ColourOf("grass1.mdt"));
  EXPECT_EQ(At(Screen, 176, 107), ColourOf("grass1.mdt"));
}

TEST_F(ViewTest, DrawTileSlidesAgainstTheWalk) {
  MapStyle = 3;
  const struct {
    int16_t facing, offset;
    int x, y;  // where the cell given at (100, 60) lands
  } cases[] = {{0, 6, 100, 60}, {1, 6, 100, 66}, {2, 6, 100, 54},
               {3, 6, 94, 60},  {4, 6, 106, 60}, {3, 0, 100, 60}};
  for (const auto& c : cases) {
    BackBuffer.fill(0);
    Facing = c.facing;
    ScrollOffset = c.offset;
    DrawTile(100, 60, 1001);
    EXPECT_EQ(At(BackBuffer, c.x, c.y), ColourOf("king1.mdt")) << "facing " << c.facing;
    EXPECT_EQ(At(BackBuffer, c.x - 1, c.y), 0) << "facing " << c.facing;
    EXPECT_EQ(At(BackBuffer, c.x, c.y - 1), 0) << "facing " << c.facing;
    EXPECT_EQ(At(BackBuffer, c.x + 15, c.y + 15), ColourOf("king1.mdt"));
    EXPECT_EQ(At(BackBuffer, c.x + 16, c.y + 15), 0);
  }
  // Cells off the screen and codes without a picture draw nothing.
  BackBuffer.fill(0);
  DrawTile(-16, 0, 1001);
  DrawTile(320, 0, 1001);
  DrawTile(0, 200, 1001);
  DrawTile(0, 0, 2000);
  EXPECT_EQ(BackBuffer, Frame{});
  EXPECT_EQ(Screen, Frame{});  // DrawTile never presents
}

TEST_F(ViewTest, CellsWithoutPictureAndTransparentPixelsKeepThePreviousFrame) {
  MapStyle = 1;
  BackBuffer.fill(7);
  MapGrid.Set(0, 0, 2000);  // no picture: keeps the previous frame
  MapGrid.Set(1, 0, -99);   // invisible in style 1
  // A tree with a transparent hole at its top-left pixel.
  Picture("tree1.mdt")[4] = 0;
  MapGrid.Set(2, 0, -1);
  DrawView();
  EXPECT_EQ(At(Screen, 0, 0), 7);
  EXPECT_EQ(At(Screen, 31, 15), 7);
  EXPECT_EQ(At(Screen, 32, 0), 7);
  EXPECT_EQ(At(Screen, 33, 0), ColourOf("tree1.mdt"));
  EXPECT_EQ(At(Screen, 48, 0), ColourOf("water1.mdt"));  // code 0 in style 1
}

// Opaque tiles are copied row by row; a picture that gains a hole after one redraw must show
// the previous frame through it at the next.
TEST_F(ViewTest, APictureChangedBetweenRedrawsIsDrawnAsItNowIs) {
  MapStyle = 1;
  MapGrid.Set(2, 0, -1);
  DrawView();
  EXPECT_EQ(At(Screen, 32, 0), ColourOf("tree1.mdt"));
  BackBuffer[32] = 9;
  Picture("tree1.mdt")[4] = 0;
  DrawView();
  EXPECT_EQ(At(Screen, 32, 0), 9);
  EXPECT_EQ(At(Screen, 33, 0), ColourOf("tree1.mdt"));
}

TEST_F(ViewTest, StyleTwoDrawsOnlyTheHero) {
  MapStyle = 2;
  for (int i = -9; i <= 60; ++i) MapGrid.Set(i, i, 1);
  BackBuffer.fill(5);
  DrawView();
  int hero = 0, untouched = 0;
  for (uint8_t pixel : Screen) {
    hero += pixel == ColourOf("yf1.mdt");
    untouched += pixel == 5;
  }
  EXPECT_EQ(hero, 256);
  EXPECT_EQ(untouched, kFrameBytes - 256);
}

TEST_F(ViewTest, HeroPictureFollowsFacingAndChangesEverySecondRedraw) {
  const struct {
    int16_t facing;
    const char* first;
    const char* second;
  } rows[] = {{0, "yf1.mdt", "yf2.mdt"},
              {2, "yf1.mdt", "yf2.mdt"},
              {1, "yb1.mdt", "yb2.mdt"},
              {3, "yr1.mdt", "yr2.mdt"},
              {4, "yl1.mdt", "yl2.mdt"}};
  for (const auto& row : rows) {
    Facing = row.facing;
    WalkFrame = 0;
    const char* expected[] = {row.first, row.first, row.second, row.second, row.first};
    for (const char* picture : expected) {
      DrawView();
      EXPECT_EQ(At(Screen, 168, 100), ColourOf(picture)) << "facing " << row.facing;
    }
    EXPECT_EQ(WalkFrame, 1);
  }
}

}  // namespace
