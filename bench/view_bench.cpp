// How long one full view redraw takes on the real town map and tiles, at every slide position,
// against the plain-copy floor: 331 row-wise 16x16 picture copies and one 64000-byte copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "game/game_state.h"
#include "game/map.h"
#include "game/view.h"
#include "gfx/primitives.h"
#include "gfx/tiles.h"
#include "platform/directories.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/headless/headless_host.h"
#include "platform/program_end.h"
#include "platform/runtime_reset.h"

namespace {

HeadlessHost benchHost{[] { throw ProgramExit{0}; }};

// Loads the town and every picture from the committed data once.
bool LoadTown() {
  static const bool loaded = [] {
    SetHost(&benchHost);
    ResetRuntime();
    if (!std::filesystem::exists(std::string(GLIMMER_DATA_DIR) + "/maps/town1.map")) return false;
    SetStartDirectory(GLIMMER_DATA_DIR);
    try {
      SetDefaults();
      MapGrid.Clear();
      LoadMap("maps\\town1.map");
      LoadTiles();
    } catch (const ProgramExit&) {
      return false;
    }
    return true;
  }();
  return loaded;
}

// One DrawView: 330 cells and the hero into the BackBuffer, then the whole frame to the Screen,
// slid right by the given offset (0 is at rest).
void BM_DrawView(benchmark::State& state) {
  if (!LoadTown()) {
    state.SkipWithError("data/maps/town1.map or the tiles could not be loaded");
    return;
  }
  Facing = 3;
  ScrollOffset = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    DrawView();
    benchmark::DoNotOptimize(Screen.data());
    benchmark::ClobberMemory();
  }
  ScrollOffset = 0;
}
BENCHMARK(BM_DrawView)->DenseRange(0, 16, 2);

// The same redraw with a map style that has no tile table: the cell loop, the hero and the
// present without any cell picture, to show what the 330 cells themselves cost.
void BM_DrawViewWithoutCells(benchmark::State& state) {
  if (!LoadTown()) {
    state.SkipWithError("data/maps/town1.map or the tiles could not be loaded");
    return;
  }
  const int16_t style = MapStyle;
  MapStyle = 2;
  for (auto _ : state) {
    DrawView();
    benchmark::ClobberMemory();
  }
  MapStyle = style;
}
BENCHMARK(BM_DrawViewWithoutCells);

// One PutTransparent of the grass picture: wholly inside, half outside, wholly outside.
void BM_PutTransparent(benchmark::State& state) {
  if (!LoadTown()) {
    state.SkipWithError("the tiles could not be loaded");
    return;
  }
  const int16_t positions[][2] = {{100, 60}, {-8, 192}, {400, 300}};
  const int16_t x = positions[state.range(0)][0], y = positions[state.range(0)][1];
  const ImageBuffer& hero = Picture("yf1.mdt");
  for (auto _ : state) {
    PutTransparent(hero, x, y, BackBuffer);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutTransparent)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"inside0/partly1/outside2"});

// The floor a redraw cannot beat: the same 331 pictures copied opaque, row by row, and the same
// 64000-byte present. The argument shifts the cells left as a slide does: rows that do not start
// on a 16-byte boundary cost more for any copy.
void BM_CopyBaseline(benchmark::State& state) {
  if (!LoadTown()) {
    state.SkipWithError("the tiles could not be loaded");
    return;
  }
  static Frame target{};
  static Frame shown{};
  const uint8_t* pixels = Picture("grass1.mdt").data() + 4;
  const int shift = static_cast<int>(state.range(0));  // 0..15, so every cell stays on the frame
  for (auto _ : state) {
    for (int cell = 0; cell < 331; ++cell) {
      // Cells laid out 20 to a row over the frame, as a view at rest would be.
      const int x = (cell % 20) * 16 + shift, y = (cell / 20 % 12) * 16;
      uint8_t* row = target.data() + y * kFrameWidth + x;
      const uint8_t* source = pixels;
      for (int r = 0; r < 16; ++r, row += kFrameWidth, source += 16) std::memcpy(row, source, 16);
    }
    std::memcpy(shown.data(), target.data(), kFrameBytes);
    benchmark::DoNotOptimize(shown.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyBaseline)->Arg(0)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
