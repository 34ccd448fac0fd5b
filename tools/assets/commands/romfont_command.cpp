// romfont: the built-in character tables as C++, generated from the glyph grids.
#include "commands/commands.h"
#include "kit/source_text.h"
#include "sources/glyph_source.h"

int RunRomFont(const CommandLine& line) {
  WriteFileBytes(line.arguments[1], RomFontSource(line.arguments[0]));
  return 0;
}
