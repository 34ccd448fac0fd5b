// The glyph-grid sources of the fonts: "char CODE LABEL" followed by the rows of one character,
// '#' ink and '.' blank, every code of a range present and in order.
#pragma once

#include <string>
#include <vector>

struct Glyph {
  int code = 0;
  std::string label;
  std::vector<std::string> rows;  // each row `width` characters of '#' and '.'
};

struct GlyphShape {
  int width = 0;
  int height = 0;
  int firstCode = 0;
  int lastCode = 0;
};

// Reads and checks a glyph file; any fault stops with the file and line.
std::vector<Glyph> ReadGlyphFile(const std::string& path, const GlyphShape& shape);

// The generated C++ of the display's built-in shapes from rom8x8.txt and rom8x14.txt in
// `fontsDir`.
std::string RomFontSource(const std::string& fontsDir);

// The text of fontdata.dat from game6x8.txt: for each code 1..126 eight lines of six 0/1
// fields.
std::string FontDataText(const std::string& glyphPath);
