// LoadMap over an arbitrary map file: whatever the declared size, only rows and columns 1..60
// of the grid receive cells.
#include <cstdlib>

#include "fuzz_support.h"
#include "game/map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("fuzz.map", data, size);
  RunHeadless([] {
    LoadMap("FUZZ.MAP");
    for (int row = kGridMin; row <= kGridMax; ++row) {
      for (int column = kGridMin; column <= kGridMax; ++column) {
        const bool stored =
            row >= 1 && row <= kMaxStoredSide && column >= 1 && column <= kMaxStoredSide;
        if (!stored && MapGrid(column, row) != 0) std::abort();
      }
    }
  });
  return 0;
}
