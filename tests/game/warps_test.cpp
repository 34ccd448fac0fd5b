// Warps: the six codes, their maps and view positions, the fade around them, and warps that
// chain within one pass.
#include <gtest/gtest.h>

#include <vector>

#include "game/warps.h"
#include "game_fixture.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/timing.h"

namespace {

class WarpsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    nmedia = PatternPalette(21);
    nmedia[0] = nmedia[1] = nmedia[2] = 0;
    WritePalette("nmedia", nmedia);
    // Each map is 60x60 and filled with its own code so that it can be told apart; its stored
    // view position differs from every warp's.
    WriteFilledMap("maps/gwendor.map", 0, 31, 1, {});
    WriteFilledMap("maps/castle1.map", 1, 19, 3, {});
    WriteFilledMap("maps/castle2.map", 3, 31, 2, {});
    WriteFilledMap("maps/town1.map", 0, 30, 5, {});
  }

  struct Cell {
    int column, row;
    int code;
  };
  // A 60x60 map of `fill` with a few cells set; the view stored at (11, 13).
  void WriteFilledMap(const std::string& name, int style, int fill, int viewRowDelta,
                      const std::vector<Cell>& cells) {
    std::vector<std::vector<int>> rows(60, std::vector<int>(60, fill));
    for (const Cell& cell : cells) rows[cell.row - 1][cell.column - 1] = cell.code;
    WriteMap(name, style, 10 + viewRowDelta, 11, rows);
  }

  void StandOn(int16_t code) {
    ViewX = 5;
    ViewY = 5;
    MapGrid.Set(15, 11, code);
  }

  std::vector<uint8_t> nmedia;
};

TEST_F(WarpsTest, EachWarpLoadsItsMapPlacesTheViewAndFadesThroughBlack) {
  const struct {
    int16_t code;
    const char* file;
    int16_t viewX, viewY;
    int16_t fill;  // the loaded map's cells
  } warps[] = {
      {200, "maps\\castle1.map", 11, 13, 19},  // the position stored in the file
      {300, "maps\\gwendor.map", 28, 29, 31}, {400, "maps\\castle2.map", 2, 6, 31},
      {401, "maps\\castle1.map", -2, -2, 19},  // same file, stored position ignored
      {201, "maps\\town1.map", 4, 23, 30},    {301, "maps\\gwendor.map", 10, 33, 31},
  };
  for (const auto& warp : warps) {
    MapGrid.Clear();
    StandOn(warp.code);
    MapGrid.Set(0, 0, 77);  // stays only if the grid was not replaced
    Facing = 4;
    for (int i = 0; i < 256; ++i) SetPaletteEntry(i, 50, 40, 30);
    DrawView();
    const Frame before = Screen;
    const int64_t draws = DrawViewCount;
    const int64_t frames = FramesPassed();
    std::vector<DisplayPalette> palettes;
    std::vector<bool> newViewShown;
    host.onSleep = [&] {
      palettes.push_back(CurrentPalette());
      newViewShown.push_back(Screen != before);
    };
    CheckWarps();
    host.onSleep = nullptr;

    EXPECT_EQ(LoadedMapName, warp.file);
    EXPECT_EQ(ViewX, warp.viewX) << warp.code;
    EXPECT_EQ(ViewY, warp.viewY) << warp.code;
    EXPECT_EQ(MapGrid(1, 1), warp.fill) << warp.code;
    EXPECT_EQ(MapGrid(0, 0), 0) << warp.code;
    EXPECT_EQ(Facing, 4);
    EXPECT_EQ(DrawViewCount - draws, 1);
    EXPECT_EQ(FramesPassed() - frames, 101 + 64) << warp.code;
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(GetPaletteEntry(i), (Rgb{nmedia[4 * i], nmedia[4 * i + 1], nmedia[4 * i + 2]}));
    }
    // Down to black with entry 0 kept, the new view drawn in the dark, then up again.
    ASSERT_EQ(palettes.size(), 165u);
    for (int k = 0; k < 101; ++k) EXPECT_EQ(palettes[k][0], (Rgb{50, 40, 30})) << k;
    EXPECT_EQ(palettes[62][1], (Rgb{0, 0, 0}));  // 50 passes of a component of 50: black
    EXPECT_FALSE(newViewShown[100]);
    EXPECT_TRUE(newViewShown[101]);
  }
}

TEST_F(WarpsTest, AWarpOntoALaterRowsCodeWarpsAgainInTheSamePass) {
  // castle1's stored view (11, 13) puts the hero on (21, 19): a stair up (400, row 3), which
  // leads to castle2 at view (2, 6), hero on (12, 12): a village door (201, row 5), which leads
  // to the town at (4, 23), hero on (14, 29): a castle exit (300, row 2), which comes earlier in
  // the table and waits for the next pass.
  WriteFilledMap("maps/castle1.map", 1, 19, 3, {{21, 19, 400}});
  WriteFilledMap("maps/castle2.map", 3, 31, 2, {{12, 12, 201}});
  WriteFilledMap("maps/town1.map", 0, 30, 5, {{14, 29, 300}});
  StandOn(200);
  const int64_t frames = FramesPassed();
  CheckWarps();
  EXPECT_EQ(LoadedMapName, "maps\\town1.map");
  EXPECT_EQ(ViewX, 4);
  EXPECT_EQ(ViewY, 23);
  EXPECT_EQ(FramesPassed() - frames, 3 * 165);
  EXPECT_EQ(DrawViewCount, 3);
  // Standing on a warp is enough: the next pass warps without a step.
  CheckWarps();
  EXPECT_EQ(LoadedMapName, "maps\\gwendor.map");
  EXPECT_EQ(ViewX, 28);
  EXPECT_EQ(ViewY, 29);
}

TEST_F(WarpsTest, NoWarpCodeNoChange) {
  for (int16_t code : {0, 1, 202, 302, 402, 199, 2000}) {
    StandOn(code);
    CheckWarps();
    EXPECT_EQ(LoadedMapName, "");
    EXPECT_EQ(DrawViewCount, 0);
    EXPECT_EQ(FramesPassed(), 0);
  }
}

TEST_F(WarpsTest, AMissingMapStopsWithTheGridAlreadyEmptied) {
  std::filesystem::remove(dir + "/maps/town1.map");
  StandOn(201);
  MapGrid.Set(1, 1, 5);
  EXPECT_EQ(FatalMessage([] { CheckWarps(); }), "File not found");
  EXPECT_EQ(MapGrid.cells, MapGridTable{}.cells);
}

TEST_F(WarpsTest, AMissingPaletteStopsAfterTheFadeOut) {
  std::filesystem::remove(dir + "/nmedia.pal");
  StandOn(300);
  for (int i = 0; i < 256; ++i) SetPaletteEntry(i, 9, 9, 9);
  EXPECT_EQ(FatalMessage([] { CheckWarps(); }), "File not found");
  EXPECT_EQ(GetPaletteEntry(0), (Rgb{9, 9, 9}));
  EXPECT_EQ(GetPaletteEntry(1), (Rgb{0, 0, 0}));
  EXPECT_EQ(ViewX, 28);
}

}  // namespace
