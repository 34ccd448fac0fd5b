// Scripted plays of the world through the headless runner: the first view, walking, blocked
// steps, keys dropped during a step, all six warps, and a warp chained within one pass. Each
// resting view in a snapshot is checked cell by cell against the map and picture files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tile_table.h"
#include "gfx/tiles.h"
#include "play/play_data.h"
#include "play/play_support.h"

namespace {

class WorldPlay : public ::testing::Test {
 protected:
  std::string data = GLIMMER_DATA_DIR;

  // The picture file a code shows in a style, by the game's own tile table; "" for none.
  static std::string PictureFor(int code, int style) {
    const std::span<const uint8_t> picture =
        TilePicture(static_cast<int16_t>(code), static_cast<int16_t>(style));
    if (picture.empty()) return "";
    const ptrdiff_t index = (picture.data() - PictureBuffers()[0].data()) / kImageBufferBytes;
    return std::string(PictureNames()[index]);
  }
  std::vector<uint8_t> PictureFile(const std::string& name) {
    return DumpData(data + "/tiles/" + name);
  }

  // Every non-zero pixel of `picture` at (x, y) shows through the snapshot's palette; pixels off
  // the screen and inside `skip` (the hero, for cells) are not looked at.
  int ExpectPicture(const RgbImage& png, const Snapshot& snap, const std::vector<uint8_t>& picture,
                    int x, int y, bool skipHero, const std::string& what) {
    int mismatches = 0;
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) {
        const uint8_t byte = picture.at(4 + r * 16 + c);
        const int px = x + c, py = y + r;
        if (byte == 0 || px < 0 || px > 319 || py < 0 || py > 199) continue;
        if (skipHero && px >= 160 && px < 176 && py >= 92 && py < 108) continue;
        if (png.At(px, py) != Shown(snap, byte) && mismatches++ == 0) {
          ADD_FAILURE() << what << " pixel " << c << "," << r << " at " << px << "," << py;
        }
      }
    }
    return mismatches;
  }

  // A view at rest as the snapshot says it stands: each cell's picture at its place and the hero
  // picture for its facing and the walking frame it was drawn with.
  void ExpectRestingView(const PlayRun& run, const std::string& name) {
    const Snapshot snap = LoadSnapshot(run.outDir, name);
    const RgbImage png = LoadSnapshotPng(run.outDir, name);
    ASSERT_EQ(png.width, 320) << name;
    ASSERT_EQ(snap.Number("ScrollOffset"), 0);
    const MapFile map = ReadMap(DataPath(snap.String("map"), data));
    const int viewX = static_cast<int>(snap.Number("ViewX"));
    const int viewY = static_cast<int>(snap.Number("ViewY"));
    const int style = static_cast<int>(snap.Number("MapStyle"));
    EXPECT_EQ(style, map.style) << name;
    int cellsChecked = 0;
    for (int c = 0; c < 20; ++c) {
      for (int r = 0; r <= 12; ++r) {
        const std::string picture = PictureFor(map.At({viewX + c, viewY + r}), style);
        if (picture.empty()) continue;
        const std::string what = name + " cell " + std::to_string(c) + "," + std::to_string(r);
        if (ExpectPicture(png, snap, PictureFile(picture), 16 * c, 16 * r, true, what) > 0) return;
        ++cellsChecked;
      }
    }
    EXPECT_GT(cellsChecked, 200) << name;
    static const char* kHero[5][2] = {{"yf1.mdt", "yf2.mdt"},
                                      {"yb1.mdt", "yb2.mdt"},
                                      {"yf1.mdt", "yf2.mdt"},
                                      {"yr1.mdt", "yr2.mdt"},
                                      {"yl1.mdt", "yl2.mdt"}};
    const int facing = static_cast<int>(snap.Number("Facing"));
    const int drawnWith = static_cast<int>((snap.Number("WalkFrame") + 3) % 4);
    ExpectPicture(png, snap, PictureFile(kHero[facing][drawnWith / 2]), 160, 92, false,
                  name + " hero");
  }

  void ExpectNmediaPalette(const PlayRun& run, const std::string& name) {
    const std::vector<std::array<int, 3>> file = PaletteEntries(DataPath("nmedia.pal", data));
    ASSERT_EQ(file.size(), 256u);
    const Snapshot snap = LoadSnapshot(run.outDir, name);
    ASSERT_EQ(snap.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(snap.palette[i], file[i]) << name << " entry " << i;
  }

  // A copy of the data whose overworld has the given codes around the start cell (dx, dy from
  // it); plays on it use it for the files they check against too.
  std::string DataWithStartCells(const std::string& tag,
                                 const std::vector<std::array<int, 3>>& cells) {
    const std::string copy = CopyOfData(tag);
    const MapFile gwendor = ReadMap(DataPath("maps/gwendor.map", data));
    for (const auto& [dx, dy, code] : cells) {
      const Cell cell = {gwendor.viewX + 10 + dx, gwendor.viewY + 6 + dy};
      EditField(copy + "/maps/gwendor.map", CellField(gwendor, cell), std::to_string(code));
    }
    data = copy;
    return copy;
  }

  static std::string Steps(const std::string& keys) {
    // One key a batch: a batch's keys are all queued at once, and a step drops what follows it.
    std::string script;
    size_t at = 0;
    while (at < keys.size()) {
      const size_t end = keys.find(' ', at);
      script += keys.substr(at, end - at) + "\n";
      at = end == std::string::npos ? keys.size() : end + 1;
    }
    return script;
  }
};

TEST_F(WorldPlay, FirstViewIsTheStoredPositionInTheGamePaletteFacingDown) {
  const PlayRun run = Play("space\nsnap:first\n");
  const Snapshot first = LoadSnapshot(run.outDir, "first");
  const MapFile gwendor = ReadMap(DataPath("maps/gwendor.map", data));
  EXPECT_EQ(first.String("map"), "maps\\gwendor.map");
  EXPECT_EQ(first.String("mode"), "graphics");
  EXPECT_EQ(first.Number("ViewX"), gwendor.viewX);
  EXPECT_EQ(first.Number("ViewY"), gwendor.viewY);
  EXPECT_EQ(first.Number("Facing"), 0);
  EXPECT_EQ(first.Number("draws"), 1);
  ExpectNmediaPalette(run, "first");
  ExpectRestingView(run, "first");
}

TEST_F(WorldPlay, ABlockedStepTurnsTheHeroAndRedrawsOnce) {
  // A tree put right of the start cell.
  const std::string copy = DataWithStartCells("blocked", {{1, 0, -1}});
  const PlayRun run = Play("space\nsnap:before right\nsnap:after\n", copy);
  const Snapshot before = LoadSnapshot(run.outDir, "before");
  const Snapshot after = LoadSnapshot(run.outDir, "after");
  EXPECT_EQ(after.Number("Facing"), 3);
  EXPECT_EQ(after.Number("ViewX"), before.Number("ViewX"));
  EXPECT_EQ(after.Number("ViewY"), before.Number("ViewY"));
  EXPECT_EQ(after.Number("draws") - before.Number("draws"), 1);
  EXPECT_EQ(after.Number("frames"), before.Number("frames"));
  EXPECT_EQ(after.Number("WalkFrame"), (before.Number("WalkFrame") + 1) % 4);
  ExpectRestingView(run, "after");
  // Only the hero changed.
  const RgbImage a = LoadSnapshotPng(run.outDir, "before"),
                 b = LoadSnapshotPng(run.outDir, "after");
  int changedOutsideHero = 0, changedHero = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool hero = x >= 160 && x < 176 && y >= 92 && y < 108;
      if (a.At(x, y) != b.At(x, y)) (hero ? changedHero : changedOutsideHero)++;
    }
  }
  EXPECT_EQ(changedOutsideHero, 0);
  EXPECT_GT(changedHero, 0);
}

TEST_F(WorldPlay, ATakenStepMovesTheViewOneCellInEightFramesAndNineRedraws) {
  // Grass right of the start and below that.
  const std::string copy = DataWithStartCells("taken", {{1, 0, 1}, {1, 1, 1}});
  const PlayRun run = Play("space\nsnap:before right\nsnap:after down\nsnap:down\n", copy);
  const Snapshot before = LoadSnapshot(run.outDir, "before");
  const Snapshot after = LoadSnapshot(run.outDir, "after");
  EXPECT_EQ(after.Number("ViewX"), before.Number("ViewX") + 1);
  EXPECT_EQ(after.Number("ViewY"), before.Number("ViewY"));
  EXPECT_EQ(after.Number("Facing"), 3);
  EXPECT_EQ(after.Number("draws") - before.Number("draws"), 9);
  EXPECT_EQ(after.Number("WalkFrame"), (before.Number("WalkFrame") + 9) % 4);
  EXPECT_EQ(after.Number("frames") - before.Number("frames"), 8);
  ExpectRestingView(run, "after");
  const Snapshot down = LoadSnapshot(run.outDir, "down");
  EXPECT_EQ(down.Number("ViewY"), before.Number("ViewY") + 1);
  EXPECT_EQ(down.Number("Facing"), 2);
  ExpectRestingView(run, "down");
}

TEST_F(WorldPlay, KeysQueuedDuringAStepAreDropped) {
  const std::string copy = DataWithStartCells("dropped", {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}});
  const PlayRun run = Play("space\nsnap:before right right right\nsnap:after\n", copy);
  const Snapshot before = LoadSnapshot(run.outDir, "before");
  const Snapshot after = LoadSnapshot(run.outDir, "after");
  EXPECT_EQ(after.Number("ViewX"), before.Number("ViewX") + 1);
  EXPECT_EQ(after.Number("draws") - before.Number("draws"), 9);
}

TEST_F(WorldPlay, EverySixWarpsFromTheCellWhereThePlayerArrives) {
  // From the start to the village door, through the town and back, to the castle and back in,
  // up the stairs and down and up again. Each warp after the first is taken from the cell the
  // previous warp left the hero on.
  const MapFile gwendor = ReadMap(DataPath("maps/gwendor.map", data));
  const MapFile castle1 = ReadMap(DataPath("maps/castle1.map", data));
  const Cell start = {gwendor.viewX + 10, gwendor.viewY + 6};
  const Cell castleStart = {castle1.viewX + 10, castle1.viewY + 6};
  std::string script = "space\n";
  script += Steps(Route(gwendor, start, {20, 39}));  // below the village door (20, 38)
  script += "snap:at_village_door up\n";             // 201
  script += "snap:town down\n";                      // 301 from the arrival (14, 29)
  script += "snap:gwendor_from_town\n";
  script += Steps(Route(gwendor, {20, 39}, {38, 35}));  // below the castle gate (38, 34)
  script += "snap:at_castle_gate up\n";                 // 200
  script += "snap:castle down\n";                       // 300 from the arrival
  script += "snap:gwendor_from_castle up\n";            // 200 from the arrival (38, 35)
  script += "snap:castle_again\n";
  script += Steps(Route(castle1, castleStart, {8, 4}));  // below the stairs up (8, 3)
  script += "snap:below_stairs up\n";                    // 400
  script += "snap:upper_floor up\n";                     // 401 from the arrival (12, 12)
  script += "snap:ground_floor up\n";                    // 400 from the arrival (8, 4)
  script += "snap:upper_again\n";
  const PlayRun run = Play(script);

  const struct {
    const char* from;  // the snapshot just before the warping step
    const char* snap;
    const char* map;
    int viewX, viewY;  // -99: the position stored in the file
  } arrivals[] = {
      {"at_village_door", "town", "maps\\town1.map", 4, 23},
      {"town", "gwendor_from_town", "maps\\gwendor.map", 10, 33},
      {"at_castle_gate", "castle", "maps\\castle1.map", -99, -99},
      {"castle", "gwendor_from_castle", "maps\\gwendor.map", 28, 29},
      {"gwendor_from_castle", "castle_again", "maps\\castle1.map", -99, -99},
      {"below_stairs", "upper_floor", "maps\\castle2.map", 2, 6},
      {"upper_floor", "ground_floor", "maps\\castle1.map", -2, -2},
      {"ground_floor", "upper_again", "maps\\castle2.map", 2, 6},
  };
  for (const auto& arrival : arrivals) {
    SCOPED_TRACE(arrival.snap);
    const Snapshot snap = LoadSnapshot(run.outDir, arrival.snap);
    const MapFile map = ReadMap(DataPath(arrival.map, data));
    EXPECT_EQ(snap.String("map"), arrival.map);
    EXPECT_EQ(snap.Number("ViewX"), arrival.viewX == -99 ? map.viewX : arrival.viewX);
    EXPECT_EQ(snap.Number("ViewY"), arrival.viewY == -99 ? map.viewY : arrival.viewY);
    ExpectNmediaPalette(run, arrival.snap);
    ExpectRestingView(run, arrival.snap);
    // The step (8 frames), the fade out (101) and the fade in (64); the eight slid frames, the
    // one drawn in the dark and the main loop's.
    const Snapshot from = LoadSnapshot(run.outDir, arrival.from);
    EXPECT_EQ(snap.Number("frames") - from.Number("frames"), 8 + 101 + 64);
    EXPECT_EQ(snap.Number("draws") - from.Number("draws"), 8 + 1 + 1);
  }
  const Snapshot below = LoadSnapshot(run.outDir, "below_stairs");
  EXPECT_EQ(below.String("map"), "maps\\castle1.map");
  EXPECT_EQ(below.Number("ViewX") + 10, 8);
  EXPECT_EQ(below.Number("ViewY") + 6, 4);
}

TEST_F(WorldPlay, AWarpLandingOnALaterWarpCodeWarpsAgainInTheSamePass) {
  // The town's arrival cell made a town exit: entering the village lands on it, and the exit
  // (a later row of the warp table) sends the hero straight back in the same pass.
  const std::string copy = CopyOfData("chain");
  const std::string path = copy + "/maps/town1.map";
  const MapFile town = ReadMap(DataPath("maps/town1.map", data));
  EditField(path, CellField(town, {14, 29}), "301");
  data = copy;
  const MapFile gwendor = ReadMap(DataPath("maps/gwendor.map", data));
  std::string script = "space\n";
  script += Steps(Route(gwendor, {gwendor.viewX + 10, gwendor.viewY + 6}, {20, 39}));
  script += "snap:at_village_door up\nsnap:back\n";
  const PlayRun run = Play(script, copy);
  const Snapshot from = LoadSnapshot(run.outDir, "at_village_door");
  const Snapshot back = LoadSnapshot(run.outDir, "back");
  EXPECT_EQ(back.String("map"), "maps\\gwendor.map");
  EXPECT_EQ(back.Number("ViewX"), 10);
  EXPECT_EQ(back.Number("ViewY"), 33);
  EXPECT_EQ(back.Number("frames") - from.Number("frames"), 8 + 2 * (101 + 64));
  EXPECT_EQ(back.Number("draws") - from.Number("draws"), 8 + 2 + 1);
  ExpectNmediaPalette(run, "back");
  ExpectRestingView(run, "back");
}

}  // namespace
