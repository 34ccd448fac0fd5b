// How long one full view redraw takes in the browser, alone and with the frame shown on the
// page's canvas (through the palette, one putImageData), on the real town map and tiles at every
// slide position, as the native view benchmark measures the redraw. Prints microseconds a
// redraw; the page's tests read the lines.
#include <chrono>
#include <cstdio>

#include "game/game_state.h"
#include "game/map.h"
#include "game/view.h"
#include "gfx/tiles.h"
#include "platform/directories.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/program_end.h"
#include "platform/web/web_host.h"

namespace {

constexpr int kRounds = 2000;

template <typename Work>
double MicrosEach(Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) work();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kRounds;
}

}  // namespace

int main() {
  SetStartDirectory("/data");
  WebHost host;
  SetHost(&host);
  try {
    SetDefaults();
    LoadMap("maps\\town1.map");
    LoadTiles();
    SetScreenMode(DisplayMode::Graphics);
  } catch (const ProgramExit& end) {
    std::printf("the town could not be loaded (status %d)\n", end.status);
    return 1;
  }
  Facing = 3;
  // The browser first runs new code unoptimised and optimises what runs often: warm up first.
  for (int i = 0; i < 10; ++i)
    MicrosEach([&] {
      DrawView();
      host.ShowFrame();
    });
  double drawTotal = 0, shownTotal = 0;
  int positions = 0;
  for (int16_t offset = 0; offset <= 16; offset += 2, ++positions) {
    ScrollOffset = offset;
    const double draw = MicrosEach([] { DrawView(); });
    const double shown = MicrosEach([&] {
      DrawView();
      host.ShowFrame();
    });
    std::printf("slide %2d: DrawView %.2f us, DrawView and showing the frame %.2f us\n", offset,
                draw, shown);
    drawTotal += draw;
    shownTotal += shown;
  }
  std::printf("mean: DrawView %.2f us, DrawView and showing the frame %.2f us\n",
              drawTotal / positions, shownTotal / positions);
  std::printf("done\n");
  return 0;
}
