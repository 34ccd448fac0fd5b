// What a modder sees and takes back: the runner's snapshots and the asset tool's exports show the
// same colours, so a picture cut from a snapshot imports as the very picture the game drew.
#include <filesystem>
#include <set>

#include "game/tile_table.h"
#include "gfx/tiles.h"
#include "play/play_data.h"
#include "support/test_pictures.h"
#include "tools/assets/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = GLIMMER_SOURCE_DIR;

std::set<uint32_t> Colours(const RgbImage& png) {
  std::set<uint32_t> colours;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      colours.insert(png.At(x, y));
    }
  }
  return colours;
}

// Writes the `side` x `side` square of `png` at `left`, `top` as an RGB PNG.
void WriteSquarePng(const std::string& path, const RgbImage& png, int left, int top, int side) {
  TestPng square{0, side, side, {}, {}};
  for (int y = top; y < top + side; ++y) {
    for (int x = left; x < left + side; ++x) square.pixels.push_back(png.At(x, y));
  }
  WriteTestPng(path, square);
}

// The name of the picture a map code shows in a style, or "" for none.
std::string PictureOf(int style, int code) {
  const int index =
      TilePictureIndex(TileColumn(static_cast<int16_t>(style)), static_cast<int16_t>(code));
  return index < 0 ? "" : std::string(PictureNames()[static_cast<size_t>(index)]);
}

}  // namespace

TEST(Modding, EveryColourOfASnapshotIsAnEntryOfTheToolsPaletteExport) {
  const PlayRun run = Play("space\nsnap:first\n");
  const std::string palettePng = MakeScratchDir("palette-export") + "/palette.png";
  ToolRun exported = RunAssetsTool({"export-palette", std::string(GLIMMER_DATA_DIR), palettePng});
  ASSERT_EQ(exported.status, 0) << exported.output;
  const std::set<uint32_t> entries = Colours(ReadPng(palettePng));
  for (uint32_t colour : Colours(LoadSnapshotPng(run.outDir, "first"))) {
    EXPECT_TRUE(entries.count(colour))
        << std::hex << "snapshot colour #" << colour << " is no entry of the exported palette";
  }
}

TEST(Modding, ACellCutFromASnapshotImportsAsThePictureItShows) {
  const PlayRun run = Play("space\nsnap:first\n");
  const Snapshot first = LoadSnapshot(run.outDir, "first");
  const RgbImage shown = LoadSnapshotPng(run.outDir, "first");
  const MapFile map = ReadMap(DataPath("maps/gwendor.map"));
  // The first whole cell of the view away from the hero whose picture has no transparent pixel,
  // so the snapshot shows exactly that picture there.
  std::string name;
  int left = 0, top = 0;
  for (int row = 0; row < 12 && name.empty(); ++row) {
    for (int column = 0; column < 20 && name.empty(); ++column) {
      if (column == 10 && (row == 5 || row == 6)) continue;
      const std::string picture = PictureOf(
          map.style, map.At({first.Number("ViewX") + column, first.Number("ViewY") + row}));
      if (picture.empty()) continue;
      const std::vector<uint8_t> pixels = DumpData(DataPath("tiles/" + picture));
      if (std::find(pixels.begin() + 4, pixels.end(), 0) != pixels.end()) continue;
      name = picture;
      left = column * 16;
      top = row * 16;
    }
  }
  ASSERT_FALSE(name.empty()) << "the start view shows no opaque picture";

  const std::string cut = MakeScratchDir("cut-cell") + "/cell.png";
  WriteSquarePng(cut, shown, left, top, 16);
  const std::string data = CopyOfData("cut-data"), assets = MakeScratchDir("cut-assets");
  fs::copy_file(kSource + "/assets/palette.txt", assets + "/palette.txt");
  fs::remove(data + "/tiles/" + name);
  const std::string stem = fs::path(name).stem().string();
  ToolRun imported = RunAssetsTool({"import-picture", cut, stem, assets, data});
  ASSERT_EQ(imported.status, 0) << name << " at (" << left << ", " << top
                                << "): " << imported.output;
  EXPECT_EQ(ReadWholeFile(data + "/tiles/" + name), ReadWholeFile(DataPath("tiles/" + name)))
      << name << " cut at (" << left << ", " << top << ")";
}
