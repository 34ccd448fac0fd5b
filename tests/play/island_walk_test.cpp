// The island walked as a player walks it: island_walk.txt goes from the start over the stone
// ford to the village, through the town, back over the ford and into the castle. Each snapshot
// is checked for the map and the cell the hero reached, and the ford for what it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/play_data.h"
#include "play/play_support.h"

namespace {

constexpr int kFord = 19;  // flagstones laid across the river
constexpr int kWater = -2;
constexpr int kVillage = 201;

std::string WalkScript() {
  std::ifstream file(std::string(GLIMMER_SOURCE_DIR) + "/tests/play/island_walk.txt");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Whether the 16 by 16 map picture `name` (opaque) fills the screen cell at (x, y) exactly, but
// for the pixels the hero's sprite (at 160, 92) covers.
bool ShowsPicture(const RgbImage& png, const Snapshot& snap, const std::string& name, int x,
                  int y) {
  const std::vector<uint8_t> picture = DumpData(DataPath("tiles/" + name));
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const bool hero = x + c >= 160 && x + c < 176 && y + r >= 92 && y + r < 108;
      if (!hero && png.At(x + c, y + r) != Shown(snap, picture.at(4 + r * 16 + c))) return false;
    }
  }
  return true;
}

int& CellOf(MapFile& map, Cell cell) {
  return map.cells.at((cell.second - 1) * map.columns + (cell.first - 1));
}

}  // namespace

TEST(IslandWalk, FromTheStartOverTheFordToTheVillageAndIntoTheCastle) {
  const PlayRun run = Play(WalkScript());
  ASSERT_EQ(run.status, 0);
  const MapFile gwendor = ReadMap(DataPath("maps/gwendor.map"));
  const struct {
    const char* snap;
    const char* map;
    Cell hero;
    int under;  // the code the map file holds there
  } reached[] = {
      {"start", "maps\\gwendor.map", {gwendor.viewX + 10, gwendor.viewY + 6}, 30},
      {"crossroads", "maps\\gwendor.map", {34, 42}, 30},
      {"ford_east_bank", "maps\\gwendor.map", {31, 42}, kFord},
      {"mid_ford", "maps\\gwendor.map", {30, 42}, kFord},
      {"ford_west_road", "maps\\gwendor.map", {28, 42}, 30},
      {"village_door", "maps\\gwendor.map", {20, 39}, 30},
      {"town", "maps\\town1.map", {14, 29}, 30},
      {"out_of_town", "maps\\gwendor.map", {20, 39}, 30},
      {"mid_ford_again", "maps\\gwendor.map", {30, 42}, kFord},
      {"castle_gate", "maps\\gwendor.map", {38, 35}, 30},
      {"castle", "maps\\castle1.map", {17, 15}, 31},
  };
  for (const auto& step : reached) {
    SCOPED_TRACE(step.snap);
    const Snapshot snap = LoadSnapshot(run.outDir, step.snap);
    EXPECT_EQ(snap.String("map"), step.map);
    EXPECT_EQ(snap.Number("ViewX") + 10, step.hero.first);
    EXPECT_EQ(snap.Number("ViewY") + 6, step.hero.second);
    EXPECT_EQ(ReadMap(DataPath(step.map)).At(step.hero), step.under);
  }
  // The castle is entered at the position its file stores.
  const MapFile castle = ReadMap(DataPath("maps/castle1.map"));
  EXPECT_EQ(Cell(castle.viewX + 10, castle.viewY + 6), Cell(17, 15));

  // In mid-ford the river runs north and south of the hero and the flagstones lead on either
  // side, in the map and on the screen (the hero's own cell is at (160, 96)).
  for (const char* name : {"mid_ford", "mid_ford_again"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(gwendor.At({30, 41}), kWater);
    EXPECT_EQ(gwendor.At({30, 43}), kWater);
    const Snapshot snap = LoadSnapshot(run.outDir, name);
    const RgbImage png = LoadSnapshotPng(run.outDir, name);
    EXPECT_TRUE(ShowsPicture(png, snap, "water1.mdt", 160, 80));
    EXPECT_TRUE(ShowsPicture(png, snap, "water1.mdt", 160, 112));
    EXPECT_TRUE(ShowsPicture(png, snap, "floor1.mdt", 144, 96));
    EXPECT_TRUE(ShowsPicture(png, snap, "floor1.mdt", 176, 96));
  }
}

TEST(IslandWalk, TheFordIsTheRiversOnlyCrossing) {
  // With the ford's flagstones turned to water, the only way from the start to the village
  // goes round the lake the river flows from, north of its top row (17).
  const MapFile gwendor = ReadMap(DataPath("maps/gwendor.map"));
  const Cell start = {gwendor.viewX + 10, gwendor.viewY + 6};
  MapFile flooded = gwendor;
  for (Cell cell : {Cell{29, 42}, Cell{30, 42}, Cell{31, 42}}) {
    EXPECT_EQ(CellOf(flooded, cell), kFord);
    CellOf(flooded, cell) = kWater;
  }
  // The row furthest north that the shortest way from the start to the village passes.
  const auto northmostRow = [&](const MapFile& map) {
    const auto walk =
        ShortestWalk(map, start, kVillage, [&](Cell c) { return map.At(c) == kVillage; });
    if (!walk) return -1;
    Cell at = start;
    int northmost = at.second;
    for (int way : *walk) {
      at = {at.first + kWays[way].dx, at.second + kWays[way].dy};
      northmost = std::min(northmost, at.second);
    }
    return northmost;
  };
  EXPECT_GT(northmostRow(gwendor), 30) << "the way over the ford";
  const int round = northmostRow(flooded);
  EXPECT_TRUE(round >= 1 && round < 17) << "the way round the lake reaches row " << round;
}
