// The shape the picture and map sources share: header lines, a "legend" of one character each
// with its value, then a grid keyword ("pixels" or "grid") and rows of legend characters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/source_text.h"

struct LegendEntry {
  std::string value;  // the word after the character (a colour reference or a tile code)
  int line = 0;
};

struct GridSource {
  SourceFile file;
  std::vector<SourceLine> header;  // non-comment lines before "legend"
  std::map<char, LegendEntry> legend;
  std::vector<SourceLine> rows;  // the grid rows, all of one length
};

// Reads the file; every row has the first row's length and uses only legend characters.
GridSource ReadGridSource(const std::string& path, const std::string& gridKeyword);
