// romfont: the built-in character tables as C++, generated from the glyph grids.
#include "commands.h"
#include "glyph_source.h"
#include "source_text.h"

int RunRomFont(const CommandLine& line) {
  WriteFileBytes(line.arguments[1], RomFontSource(line.arguments[0]));
  return 0;
}
