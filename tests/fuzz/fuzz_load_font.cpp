// LoadFont over an arbitrary fontdata.dat, then every character code drawn with it: centred,
// at the screen's edge, and at a position and scale taken from the file's last six bytes
// (which the loader never reaches in a file of the right length).
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "ui/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("fontdata.dat", data, size);
  int16_t place[3] = {0, 0, 1};  // x, y, scale
  if (size >= sizeof place) std::memcpy(place, data + size - sizeof place, sizeof place);
  RunHeadless([&] {
    LoadFont();
    for (int code = 0; code < 256; ++code) {
      const std::string glyph(1, static_cast<char>(code));
      DrawText(glyph, 15, 999, 100, 2);
      DrawText(glyph, static_cast<int16_t>(code), -3, 197, 1);
      DrawText(glyph, 12, place[0], place[1], place[2]);
    }
  });
  return 0;
}
