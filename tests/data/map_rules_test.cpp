// The shipped maps, read by the game's LoadMap, keep the rules the game relies on: a known
// style, a stored area that fits the grid, views that stay in it, arrivals on open ground, and
// the way from every arrival to the warps and characters of that map.
#include <array>
#include <queue>
#include <set>
#include <utility>

#include "data_fixture.h"
#include "game/tile_table.h"
#include "platform/files.h"
#include "platform/read_field.h"

namespace {

struct MapPlan {
  const char* name;
  std::vector<int16_t> warps;  // warp codes the hero must be able to walk onto
  std::vector<int16_t> faced;  // codes the hero must be able to stand next to (talk, shop)
};

const MapPlan kMaps[] = {
    {"gwendor", {200, 201}, {}},
    {"castle1", {300, 400}, {1001, 1002}},
    {"castle2", {401}, {}},
    {"town1", {301}, {2000}},
};

// Where the hero arrives: the map's stored start view when `stored`, else the warp's view.
struct Arrival {
  const char* map;
  bool stored;
  int viewX, viewY;
  const char* how;
};

const Arrival kArrivals[] = {
    {"gwendor", true, 0, 0, "the start of the game"},
    {"castle1", true, 0, 0, "warp 200, the castle gate"},
    {"gwendor", false, 28, 29, "warp 300, out of the castle"},
    {"castle2", false, 2, 6, "warp 400, up the stairs"},
    {"castle1", false, -2, -2, "warp 401, down the stairs"},
    {"town1", false, 4, 23, "warp 201, into the town"},
    {"gwendor", false, 10, 33, "warp 301, out of the town"},
};

const std::set<int16_t> kWarpCodes = {200, 201, 300, 301, 400, 401};

bool Enterable(int16_t code) { return code >= 1 && code <= 999; }

using Cell = std::pair<int, int>;

// Cells the hero can stand on from `start` without passing over a warp (stepping onto one
// changes the map): warp cells are reached but not walked through.
std::set<Cell> Reachable(Cell start) {
  std::set<Cell> seen = {start};
  std::queue<Cell> open;
  open.push(start);
  while (!open.empty()) {
    auto [column, row] = open.front();
    open.pop();
    if (kWarpCodes.count(MapGrid(column, row)) && Cell(column, row) != start) continue;
    for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      Cell next(column + dc, row + dr);
      if (Enterable(MapGrid(next.first, next.second)) && seen.insert(next).second) open.push(next);
    }
  }
  return seen;
}

class MapRules : public DataTest {
 protected:
  ::testing::AssertionResult Load(const std::string& name) {
    MapGrid.Clear();
    return Loads("maps\\" + name + ".map", [&] { LoadMap("maps\\" + name + ".map"); });
  }
  // The stored size from the file's header: style, view row, view column, rows, columns.
  std::pair<int16_t, int16_t> StoredSize(const std::string& name) {
    int16_t fields[5] = {};
    EXPECT_TRUE(Loads("the header of " + name, [&] {
      OpenInput("maps\\" + name + ".map", 1);
      for (int16_t& field : fields) ReadField(1, field);
      CloseFile(1);
    }));
    return {fields[3], fields[4]};
  }
};

}  // namespace

TEST_F(MapRules, StyleSizeAndCellsFitTheGame) {
  for (const MapPlan& plan : kMaps) {
    SCOPED_TRACE(plan.name);
    auto [rows, columns] = StoredSize(plan.name);
    EXPECT_TRUE(rows >= 1 && rows <= 60 && columns >= 1 && columns <= 60) << rows << "x" << columns;
    if (::testing::AssertionResult loaded = Load(plan.name); !loaded) {
      ADD_FAILURE() << loaded.message();
      continue;
    }
    EXPECT_TRUE(MapStyle == 0 || MapStyle == 1 || MapStyle == 3) << MapStyle;
    for (int row = kGridMin; row <= kGridMax; ++row)
      for (int column = kGridMin; column <= kGridMax; ++column) {
        int16_t code = MapGrid(column, row);
        // Walking may take the view only as far as the grid reaches.
        if (Enterable(code)) {
          EXPECT_TRUE(column >= 2 && column <= 50 && row >= 1 && row <= 53)
              << "enterable code " << code << " at (" << column << ", " << row << ")";
        }
        // A cell without a picture keeps the previous frame's pixels: only the shop counter,
        // which the town's art draws around, may be one.
        if (code != 2000) {
          EXPECT_FALSE(TilePicture(code, MapStyle).empty())
              << "code " << code << " at (" << column << ", " << row << ") has no picture";
        }
      }
  }
}

TEST_F(MapRules, EveryArrivalStandsOnOpenGroundWithItsWaysOpen) {
  for (const Arrival& arrival : kArrivals) {
    SCOPED_TRACE(std::string(arrival.map) + ", " + arrival.how);
    if (::testing::AssertionResult loaded = Load(arrival.map); !loaded) {
      ADD_FAILURE() << loaded.message();
      continue;
    }
    if (!arrival.stored) {
      ViewX = static_cast<int16_t>(arrival.viewX);
      ViewY = static_cast<int16_t>(arrival.viewY);
    }
    EXPECT_TRUE(ViewX >= -8 && ViewX <= 40 && ViewY >= -8 && ViewY <= 47)
        << "view (" << ViewX << ", " << ViewY << ")";
    const MapCell at = HeroCell();
    Cell hero(at.column, at.row);
    int16_t under = MapGrid(hero.first, hero.second);
    EXPECT_TRUE(Enterable(under) && !kWarpCodes.count(under)) << "the hero lands on " << under;

    std::set<Cell> reached = Reachable(hero);
    std::set<int16_t> codesReached;
    std::set<int16_t> codesFaced;
    for (auto [column, row] : reached) {
      codesReached.insert(MapGrid(column, row));
      if (kWarpCodes.count(MapGrid(column, row))) continue;  // nobody talks from a warp
      for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        codesFaced.insert(MapGrid(column + dc, row + dr));
    }
    for (const MapPlan& plan : kMaps) {
      if (std::string(plan.name) != arrival.map) continue;
      for (int16_t warp : plan.warps)
        EXPECT_TRUE(codesReached.count(warp)) << "no way to warp " << warp;
      for (int16_t code : plan.faced)
        EXPECT_TRUE(codesFaced.count(code)) << "no way to face " << code;
    }
  }
}

TEST_F(MapRules, PicturesFitTheirUse) {
  ASSERT_TRUE(Loads("the pictures", [] { LoadTiles(); }));
  // The map tiles (the first 39 pictures) cover their whole cell: colour 0 would let the
  // previous frame show through.
  for (int i = 0; i < 39; ++i) {
    std::string_view name = PictureNames()[i];
    const ImageBuffer& picture = Picture(name);
    ASSERT_EQ(ImageWidth(picture), 16) << name;
    ASSERT_EQ(ImageHeight(picture), 16) << name;
    int transparent = 0;
    for (int p = 4; p < 260; ++p) transparent += picture[p] == 0;
    EXPECT_EQ(transparent, 0) << name << " has transparent pixels";
  }
  const std::pair<const char*, const char*> heroes[] = {
      {"yf1.mdt", "yf1mask.mdt"}, {"yf2.mdt", "yf2mask.mdt"}, {"yb1.mdt", "yb1mask.mdt"},
      {"yb2.mdt", "yb2mask.mdt"}, {"yl1.mdt", "yl1mask.mdt"}, {"yl2.mdt", "yl2mask.mdt"},
      {"yr1.mdt", "yr1mask.mdt"}, {"yr2.mdt", "yr2mask.mdt"}};
  for (auto [hero, mask] : heroes) {
    const ImageBuffer& figure = Picture(hero);
    const ImageBuffer& silhouette = Picture(mask);
    ASSERT_EQ(ImageWidth(figure), 16) << hero;
    ASSERT_EQ(ImageWidth(silhouette), 16) << mask;
    int mismatched = 0, inked = 0;
    for (int p = 4; p < 260; ++p) {
      mismatched += (figure[p] != 0) != (silhouette[p] != 0);
      inked += figure[p] != 0;
    }
    EXPECT_EQ(mismatched, 0) << mask << " does not follow " << hero;
    EXPECT_GT(inked, 0) << hero << " is empty";
  }
  const ImageBuffer& point = Picture("point.mdt");
  EXPECT_TRUE(ImageWidth(point) >= 1 && ImageWidth(point) <= 9 && ImageHeight(point) >= 1 &&
              ImageHeight(point) <= 9)
      << ImageWidth(point) << "x" << ImageHeight(point);
}

namespace {

// The eight neighbours of a cell, as bits.
enum : int { kN = 1, kS = 2, kE = 4, kW = 8, kNE = 16, kNW = 32, kSE = 64, kSW = 128 };

// Which water neighbours each shore picture is drawn for, with its sandy (enterable) code and
// its rocky (blocking) one, 0 where there is none. A diagonal beside a watery side is part of
// that side's water and is left out.
struct Shore {
  int water;
  int16_t sandy, rocky;
};
const Shore kShores[] = {
    {kN, 14, -27},   {kS, 13, -26},   {kE, 4, -29}, {kW, 3, -28}, {kN | kW, 5, 0}, {kN | kE, 6, 0},
    {kS | kW, 7, 0}, {kS | kE, 8, 0}, {kNW, 24, 0}, {kNE, 23, 0}, {kSW, 22, 0},    {kSE, 25, 0},
};
const std::set<int16_t> kShoreCodes = {3,  4,  5,  6,  7,   8,   13,  14,
                                       22, 23, 24, 25, -26, -27, -28, -29};
const std::set<int16_t> kCrossings = {19, 31};  // the stone ford and the wooden bridge

bool IsWater(int16_t code) { return code == -2 || code == 0; }

// The water around a cell, with the diagonals beside a watery side left out.
int WaterAround(int column, int row) {
  auto wet = [&](int dc, int dr) { return IsWater(MapGrid(column + dc, row + dr)); };
  int water =
      (wet(0, -1) ? kN : 0) | (wet(0, 1) ? kS : 0) | (wet(1, 0) ? kE : 0) | (wet(-1, 0) ? kW : 0);
  const std::pair<int, std::array<int, 3>> diagonals[] = {{kNE, {1, -1, kN | kE}},
                                                          {kNW, {-1, -1, kN | kW}},
                                                          {kSE, {1, 1, kS | kE}},
                                                          {kSW, {-1, 1, kS | kW}}};
  for (const auto& [bit, where] : diagonals)
    if (!(water & where[2]) && wet(where[0], where[1])) water |= bit;
  return water;
}

}  // namespace

TEST_F(MapRules, EveryOverworldShoreShowsThePieceItsWaterNeeds) {
  ASSERT_TRUE(Load("gwendor"));
  ASSERT_EQ(MapStyle, 1);  // outside the stored map is water
  int shores = 0;
  std::set<int16_t> kinds;
  for (int row = kGridMin + 1; row < kGridMax; ++row) {
    for (int column = kGridMin + 1; column < kGridMax; ++column) {
      const int16_t code = MapGrid(column, row);
      if (IsWater(code)) continue;
      const int water = WaterAround(column, row);
      const std::string where = "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
      if (water == 0) {
        EXPECT_FALSE(kShoreCodes.count(code)) << "shore piece " << code << " inland at " << where;
        continue;
      }
      if (kCrossings.count(code)) continue;
      const Shore* shore = nullptr;
      for (const Shore& candidate : kShores)
        if (candidate.water == water) shore = &candidate;
      if (shore == nullptr) {
        ADD_FAILURE() << "no shore piece fits the water around " << where << " (" << water << ")";
        continue;
      }
      EXPECT_TRUE(code == shore->sandy || (shore->rocky != 0 && code == shore->rocky))
          << "code " << code << " at " << where << ", the water wants " << shore->sandy;
      ++shores;
      kinds.insert(code);
    }
  }
  EXPECT_GT(shores, 100);
  // Inward corners as well as outward ones, and rocky stretches among the sandy.
  for (int16_t code : {5, 6, 7, 8, 22, 23, 24, 25, -26, -27, -28, -29})
    EXPECT_TRUE(kinds.count(code)) << "the coast never shows " << code;
}
