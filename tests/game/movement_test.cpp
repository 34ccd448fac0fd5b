// Walking: turning, the test of the cell ahead, the eight-substep slide and the cell in front.
#include <gtest/gtest.h>

#include <vector>

#include "game/movement.h"
#include "game_fixture.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/timing.h"

namespace {

class MovementTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MapStyle = 0;
    ViewX = 10;
    ViewY = 20;  // the hero stands on (20, 26)
  }
};

struct DirectionRow {
  Direction direction;
  int aheadColumn, aheadRow;  // the cell ahead of (20, 26)
  int16_t viewX, viewY;       // the view after a taken step
};
const DirectionRow kDirections[] = {
    {kUp, 20, 25, 10, 19},
    {kDown, 20, 27, 10, 21},
    {kRight, 21, 26, 11, 20},
    {kLeft, 19, 26, 9, 20},
};

TEST_F(MovementTest, OnlyCodesOneTo999CanBeEntered) {
  const struct {
    int16_t code;
    bool passable;
  } codes[] = {{1, true},     {999, true},    {2, true},      {200, true},   {201, true},
               {300, true},   {301, true},    {400, true},    {401, true},   {0, false},
               {-1, false},   {-99, false},   {1000, false},  {1001, false}, {1002, false},
               {2000, false}, {32767, false}, {-32768, false}};
  for (const auto& c : codes) EXPECT_EQ(IsPassable(c.code), c.passable) << c.code;
}

TEST_F(MovementTest, ABlockedStepTurnsTheHeroAndDrawsNothing) {
  for (const DirectionRow& row : kDirections) {
    for (int16_t blocker : {0, -1, 1001, 2000}) {
      MapGrid.Clear();
      MapGrid.Set(row.aheadColumn, row.aheadRow, blocker);
      const int64_t frames = FramesPassed();
      const int64_t draws = DrawViewCount;
      StepHero(row.direction);
      EXPECT_EQ(Facing, row.direction);
      EXPECT_EQ(ViewX, 10);
      EXPECT_EQ(ViewY, 20);
      EXPECT_EQ(ScrollOffset, 0);
      EXPECT_EQ(DrawViewCount, draws) << "blocked by " << blocker;
      EXPECT_EQ(FramesPassed(), frames);
    }
  }
}

TEST_F(MovementTest, ATakenStepSlidesOneCellInEightFramesOfTwoPixels) {
  for (const DirectionRow& row : kDirections) {
    ViewX = 10;
    ViewY = 20;
    MapGrid.Clear();
    MapGrid.Set(row.aheadColumn, row.aheadRow, 30);
    // A marker cell two cells to the upper left of the hero shows where the map has slid to.
    MapGrid.Set(18, 24, 1001);
    WalkFrame = 0;
    std::vector<Frame> shown;
    host.onSleep = [&] { shown.push_back(Screen); };
    const int64_t frames = FramesPassed();
    StepHero(row.direction);
    host.onSleep = nullptr;
    EXPECT_EQ(FramesPassed() - frames, 8);
    EXPECT_EQ(DrawViewCount % 8, 0);
    EXPECT_EQ(ViewX, row.viewX);
    EXPECT_EQ(ViewY, row.viewY);
    EXPECT_EQ(ScrollOffset, 0);
    EXPECT_EQ(WalkFrame, 0);  // eight redraws; the main loop's ninth makes it 1
    ASSERT_EQ(shown.size(), 8u);
    const int dx = row.viewX - 10, dy = row.viewY - 20;
    for (int s = 0; s < 8; ++s) {
      const int slid = 2 * (s + 1);
      // The marker's top-left pixel, at (128, 64) at rest, moves against the walk.
      const int x = 128 - dx * slid, y = 64 - dy * slid;
      EXPECT_EQ(At(shown[s], x, y), ColourOf("king1.mdt")) << "substep " << s;
      EXPECT_NE(At(shown[s], x - 1, y), ColourOf("king1.mdt")) << "substep " << s;
      EXPECT_NE(At(shown[s], x, y - 1), ColourOf("king1.mdt")) << "substep " << s;
      // The hero stays put and walks: two pictures, two frames each.
      const char* hero[4][2] = {{"yb1.mdt", "yb2.mdt"},
                                {"yf1.mdt", "yf2.mdt"},
                                {"yr1.mdt", "yr2.mdt"},
                                {"yl1.mdt", "yl2.mdt"}};
      EXPECT_EQ(At(shown[s], 160, 92), ColourOf(hero[row.direction - 1][(s / 2) % 2]));
    }
  }
}

TEST_F(MovementTest, KeysPressedDuringAStepStayQueuedForTheMainLoopToDrop) {
  MapGrid.Set(21, 26, 1);
  host.onSleep = [] { QueueKey(kRightKey); };
  StepHero(kRight);
  host.onSleep = nullptr;
  EXPECT_EQ(ViewX, 11);  // one step only: StepHero itself never reads the keyboard
  EXPECT_TRUE(KeyWaiting());
}

TEST_F(MovementTest, FrontTileIsTheCellAheadOnceTheHeroHasTurned) {
  MapGrid.Set(20, 25, 1001);
  MapGrid.Set(20, 27, 1002);
  MapGrid.Set(21, 26, 2000);
  MapGrid.Set(19, 26, -1);
  FrontTile = 55;
  UpdateFrontTile();  // Facing 0: nothing is read
  EXPECT_EQ(FrontTile, 55);
  const struct { int16_t facing, code; } rows[] = {{1, 1001}, {2, 1002}, {3, 2000}, {4, -1}};
  for (const auto& row : rows) {
    Facing = row.facing;
    UpdateFrontTile();
    EXPECT_EQ(FrontTile, row.code) << "facing " << row.facing;
  }
  // Facing a character blocks the step but points the hero at it.
  StepHero(kUp);
  UpdateFrontTile();
  EXPECT_EQ(FrontTile, 1001);
  EXPECT_EQ(ViewY, 20);
}

TEST_F(MovementTest, TheStoredAreaCannotBeLeft) {
  // A one-cell map: every neighbour of its cell is the empty border.
  WriteMap("maps/island.map", 0, -5, -9, {{1}});
  LoadMap("maps\\island.map");
  ASSERT_TRUE(HeroStandsOn(1));
  for (Direction d : {kUp, kDown, kLeft, kRight}) StepHero(d);
  EXPECT_EQ(ViewX, -9);
  EXPECT_EQ(ViewY, -5);
  EXPECT_EQ(DrawViewCount, 0);
}

}  // namespace
