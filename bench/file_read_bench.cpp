// How long the file services take to read the shipped data: every field of fontdata.dat (the
// largest text file, 6048 numbers) and the overworld map, each opened, read and closed.
#include <benchmark/benchmark.h>

#include "game/map.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/read_field.h"

namespace {

void BM_ReadFontFields(benchmark::State& state) {
  SetStartDirectory(GLIMMER_DATA_DIR);
  int16_t value = 0;
  for (auto _ : state) {
    OpenInput("fontdata.dat", 1);
    for (int i = 0; i < 6048; ++i) ReadField(1, value);
    CloseFile(1);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ReadFontFields)->Unit(benchmark::kMicrosecond);

void BM_LoadOverworldMap(benchmark::State& state) {
  SetStartDirectory(GLIMMER_DATA_DIR);
  for (auto _ : state) LoadMap("maps\\gwendor.map");
}
BENCHMARK(BM_LoadOverworldMap)->Unit(benchmark::kMicrosecond);

}  // namespace
