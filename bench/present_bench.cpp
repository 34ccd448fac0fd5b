// One shown frame through the window host, in a real window when a display is there (SDL's dummy
// driver otherwise): the whole frame and its parts, the floor (one copy of the scaled picture
// plus one present) and their ratio, for each way frames can reach the screen. One run:
//   glimmer_present_bench [FRAMES]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/kit/picture_shape.h"
#include "platform/kit/steady_clock.h"
#include "platform/palette.h"
#include "platform/program_end.h"
#include "platform/runtime_reset.h"
#include "platform/sdl/sdl_host.h"

namespace {

// Times shown frames for three kinds of change and prints them as a table beside a bare
// copy-and-present floor. main calls BenchPath for each window scale and acceleration setting.
// BenchPath resets the runtime, installs a new host, warms it up, runs ShowFrames once per kind of
// change and FloorFrames last, then divides the full-change cost by the floor. The passes share
// Screen and the palette, so each starts from the picture the one before left.
int64_t CpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// Sorts its own copy, so the caller's order is kept. An even count gives the upper of the two
// middle values: 10, 20, 30, 40 has index 2, so 30. No values give 0.
double Median(std::vector<int64_t> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return static_cast<double>(values[values.size() / 2]);
}

double Micros(double nanos) { return nanos / 1000.0; }

// What changes between two frames.
enum class Change { Everything, Palette, OneRow };
const char* ChangeName(Change c) {
  switch (c) {
    case Change::Everything: return "every pixel (a walk)";
    case Change::Palette: return "the palette only (a fade)";
    default: return "one row (a menu cursor)";
  }
}

void MakeChange(Change change, int frame) {
  switch (change) {
    case Change::Everything:
      // The cast wraps 255 to 0, so every byte differs from the frame before.
      for (auto& b : Screen) b = static_cast<uint8_t>(b + 1);
      break;
    case Change::Palette: {
      // Repeats every 64 frames and keeps the components within 0..63: at frame 70 level is 6, and
      // entry 10 becomes 6, 16, 10. Entry 0 is left alone.
      const int level = frame % 64;
      for (int16_t i = 1; i < 256; ++i) SetPaletteEntry(i, level, (i + level) % 64, i % 64);
      break;
    }
    case Change::OneRow:
      // XOR flips the low four bits, so the row alternates between two states and differs from the
      // last frame each time.
      for (int x = 0; x < kFrameWidth; ++x) Screen[100 * kFrameWidth + x] ^= 0x0F;
      break;
  }
}

struct Timing {
  double wall = 0, cpu = 0;  // per frame: median wall, mean process CPU
  PresentParts parts;
};

Timing ShowFrames(SdlHost& host, Change change, int frames) {
  std::vector<int64_t> walls;
  PresentParts sum;
  int64_t cpu = 0;
  for (int f = 0; f < frames; ++f) {
    MakeChange(change, f);
    host.PumpEvents();
    // The clocks start after the change and the event pump, so neither is charged to the frame.
    // The wall reading encloses the CPU reading at both ends.
    const int64_t wall0 = SteadyNanos(), cpu0 = CpuNanos();
    host.Video().ShowNow(host.NowNanos());
    cpu += CpuNanos() - cpu0;
    walls.push_back(SteadyNanos() - wall0);
    const PresentParts& p = host.Video().LastPresentParts();
    sum.colours += p.colours;
    sum.scale += p.scale;
    sum.upload += p.upload;
    sum.present += p.present;
  }
  Timing t;
  t.wall = Median(walls);
  // Needs frames above 0; the warm-up passes 20 and main at least 10.
  t.cpu = static_cast<double>(cpu) / frames;
  t.parts = {sum.colours / frames, sum.scale / frames, sum.upload / frames, sum.present / frames};
  return t;
}

Timing FloorFrames(SdlHost& host, int frames) {
  std::vector<int64_t> walls;
  int64_t cpu = 0;
  for (int f = 0; f < frames; ++f) {
    host.PumpEvents();
    const int64_t cpu0 = CpuNanos();
    const int64_t wall = host.Video().ShowCopiedFrame();
    cpu += CpuNanos() - cpu0;
    // One negative time drops the whole pass. The zeroed Timing makes BenchPath print the "only on
    // the window surface" line and skip both ratios, which would divide by zero.
    if (wall < 0) return {};
    walls.push_back(wall);
  }
  return {Median(walls), static_cast<double>(cpu) / frames, {}};
}

// One path at one window scale: the three kinds of change, then the floor.
void BenchPath(const char* asked, int scale, int frames) {
  // Must be in the environment before the host opens its window, or the setting could not affect
  // that window's path.
  if (asked) {
    setenv("SDL_FRAMEBUFFER_ACCELERATION", asked, 1);
  } else {
    // Clears what the previous call left: the second scale's first run follows one that set "1".
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  }
  ResetRuntime();
  SdlHost host(SdlVideoOptions{.scale = scale});
  SetHost(&host);
  try {
    host.OpenWindow();
  } catch (const ProgramExit&) {
    std::printf("  (no window could be opened)\n");
    return;
  }
  SetScreenMode(DisplayMode::Graphics);
  // Neighbours in a row differ by 7 modulo 256; pixel 320 is 2240 + 1 = 2241, stored as 193.
  for (int i = 0; i < kFrameBytes; ++i) Screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
  ShowFrames(host, Change::Everything, 20);  // warm up: sizes settle, caches fill
  std::printf("\n%s, window %dx%d (SDL_FRAMEBUFFER_ACCELERATION %s)\n",
              host.Video().PathName().c_str(), kShapeWidth * scale, kShapeHeight * scale,
              asked ? asked : "unset");
  std::printf("  %-28s %9s %9s | %8s %8s %8s %8s  (us, mean)\n", "frame that changes", "wall us",
              "CPU us", "colours", "scale", "upload", "present");
  double walk = 0, walkCpu = 0;
  for (Change change : {Change::Everything, Change::Palette, Change::OneRow}) {
    const Timing t = ShowFrames(host, change, frames);
    // Only the full-change pass is kept for the ratios against the floor.
    if (change == Change::Everything) {
      walk = t.wall;
      walkCpu = t.cpu;
    }
    std::printf("  %-28s %9.1f %9.1f | %8.1f %8.1f %8.1f %8.1f\n", ChangeName(change),
                Micros(t.wall), Micros(t.cpu), Micros(t.parts.colours), Micros(t.parts.scale),
                Micros(t.parts.upload), Micros(t.parts.present));
  }
  const Timing floor = FloorFrames(host, frames);
  if (floor.wall <= 0) {
    std::printf("  floor: only on the window surface\n");
  } else {
    std::printf("  %-28s %9.1f %9.1f\n", "floor (memcpy + present)", Micros(floor.wall),
                Micros(floor.cpu));
    std::printf("  shown frame / floor: %.2f (wall), %.2f (CPU)\n", walk / floor.wall,
                walkCpu / floor.cpu);
  }
  // The host is local to this function, so its pointer is withdrawn before it is destroyed.
  SetHost(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, which the minimum raises to 10.
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::printf("one shown frame of the 320x200 mode, %d frames each, %s\n", frames,
              display ? "in a real window" : "on SDL's dummy video driver (no display)");
  for (int scale : {3, 4}) {
    BenchPath(nullptr, scale, frames);  // the host's own choice
    BenchPath("0", scale, frames);      // the window surface
    BenchPath("1", scale, frames);      // a renderer's textures
  }
}
