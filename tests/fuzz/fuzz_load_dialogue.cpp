// LoadDialogue over an arbitrary diag.dat, then each of the two talks spoken in full to a hero
// facing its character (every wait for a key gets a space).
#include "fuzz_support.h"
#include "game/game_state.h"
#include "game/map.h"
#include "ui/dialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("diag.dat", data, size);
  RunHeadless([] {
    LoadDialogue();
    for (int16_t talk = 1; talk <= 2; ++talk) {
      Facing = 3;  // right: the cell in front is (ViewX + 11, ViewY + 6)
      MapGrid.Set(ViewX + 11, ViewY + 6, static_cast<int16_t>(1000 + talk));
      TalkTo();
    }
  });
  return 0;
}
