// For the clip's test: plays a script as the runner does and writes every change of the picture
// the play shows, one line each, "NANOS DIGEST" (the SHA-256 of the picture's RGB bytes, each
// 6-bit component widened as the snapshots are), "NANOS -" while no graphics picture is shown,
// and "end NANOS" at the play's end, so a decoded GIF can be checked against the picture of
// every moment.
//   clip_timeline DATA_DIR SCRIPT OUT_DIR > timeline.txt
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/runner/replay.h"
#include "app/sha256.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"

namespace {

std::string ShownDigest() {
  if (ActiveMode() != DisplayMode::Graphics) return "-";
  std::string rgb;
  for (const uint8_t index : Screen) {
    const Rgb& colour = CurrentPalette()[index];
    rgb += {static_cast<char>(Widen6To8(colour.r)), static_cast<char>(Widen6To8(colour.g)),
            static_cast<char>(Widen6To8(colour.b))};
  }
  Sha256 hash;
  hash.Update(rgb);
  std::string hex;
  char byte[3];
  for (const uint8_t b : hash.Finish()) {
    std::snprintf(byte, sizeof byte, "%02x", b);
    hex += byte;
  }
  return hex;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: clip_timeline DATA_DIR SCRIPT OUT_DIR\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string last;
  ReplayWatch watch;
  watch.shown = [&](int64_t nanos) {
    const std::string digest = ShownDigest();
    if (digest != last) std::cout << nanos << " " << digest << "\n";
    last = digest;
  };
  watch.ended = [](int64_t nanos) { std::cout << "end " << nanos << "\n"; };
  const ReplayResult result = RunReplay(ParseScript(script), argv[1], argv[3], nullptr, watch);
  return result.status;
}
