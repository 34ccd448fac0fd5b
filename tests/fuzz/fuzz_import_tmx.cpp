// import-tiled's reader and checks over an arbitrary .tmx, beside the game's tileset.
#include "fuzz_tiled.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTiledImport("town1.tmx", data, size);
  return 0;
}
