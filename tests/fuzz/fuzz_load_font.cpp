// LoadFont over an arbitrary fontdata.dat, then every character code drawn with it, centred
// and at the edges of the screen.
#include <string>

#include "fuzz_support.h"
#include "ui/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("fontdata.dat", data, size);
  RunHeadless([] {
    LoadFont();
    for (int code = 0; code < 256; ++code) {
      const std::string glyph(1, static_cast<char>(code));
      DrawText(glyph, 15, 999, 100, 2);
      DrawText(glyph, static_cast<int16_t>(code), -3, 197, 1);
    }
  });
  return 0;
}
