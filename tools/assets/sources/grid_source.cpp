// Reading the legend-and-grid layout of the picture and map sources.
#include "sources/grid_source.h"

#include "kit/tool_error.h"

namespace {

// One legend line: the character, a blank, the value, then optionally a description.
void ReadLegendLine(GridSource& source, const SourceLine& line) {
  // The caller has skipped blank lines, so a first character is found here.
  size_t at = line.text.find_first_not_of(" \t");
  char key = line.text[at];
  // The length test lets a lone character through to the clearer "has no value" message below. A
  // character encoded in several bytes stops here, because its second byte is no blank.
  if (at + 1 < line.text.size() && line.text[at + 1] != ' ' && line.text[at + 1] != '\t') {
    SourceError(source.file.path, line.number,
                "a legend line is one character, a blank and its value: \"" + line.text + "\"");
  }
  std::vector<std::string> words = SplitWords(line.text.substr(at + 1));
  if (words.empty()) {
    SourceError(source.file.path, line.number,
                std::string("legend character '") + key + "' has no value");
  }
  // Words after the value describe it for the reader ("T -1 tree", "a grass.2 # lit").
  if (key < 33 || key > 126) {
    SourceError(source.file.path, line.number, "a legend character must be printable ASCII");
  }
  // emplace leaves an existing entry alone and reports false, which is how a repeated character is
  // noticed.
  if (!source.legend.emplace(key, LegendEntry{words[0], line.number}).second) {
    SourceError(source.file.path, line.number,
                std::string("legend character '") + key + "' is given twice");
  }
}

void CheckRow(const GridSource& source, const SourceLine& row) {
  // The caller appends a row before checking it, so front() exists and the first row is measured
  // against itself. Its characters still get checked. A blank can never be a key, so a blank
  // within a row is refused too.
  size_t width = source.rows.front().text.size();
  if (row.text.size() != width) {
    SourceError(source.file.path, row.number,
                "row is " + std::to_string(row.text.size()) + " characters long, the first row " +
                    std::to_string(width));
  }
  for (size_t column = 0; column < row.text.size(); ++column) {
    if (!source.legend.count(row.text[column])) {
      SourceError(source.file.path, row.number,
                  std::string("unknown legend character '") + row.text[column] + "' in column " +
                      std::to_string(column + 1));
    }
  }
}

}  // namespace

// Moves one way through header, legend and grid, and nothing leaves the grid again. Header lines
// are only collected, for the caller to judge, while legend lines and rows are checked as they are
// read, so a row can rely on a complete legend.
GridSource ReadGridSource(const std::string& path, const std::string& gridKeyword) {
  GridSource source{ReadSourceFile(path), {}, {}, {}};
  enum class Section { Header, Legend, Grid } section = Section::Header;
  int blankInGrid = 0;  // line number of a blank line met inside the grid
  for (const SourceLine& line : source.file.lines) {
    if (section == Section::Grid) {
      if (IsBlank(line.text)) {
        // A blank line is only remembered here and becomes an error when another row follows.
        // Blank lines after the last row therefore pass, and the message names the first blank
        // line of a gap. Zero means none so far.
        if (!blankInGrid) {
          blankInGrid = line.number;
        }
        continue;
      }
      if (IsCommentOrBlank(line.text)) {
        continue;  // '#' is never a legend character
      }
      if (blankInGrid) {
        SourceError(source.file.path, blankInGrid, "blank line inside the grid");
      }
      source.rows.push_back(line);
      CheckRow(source, line);
      continue;
    }
    if (IsCommentOrBlank(line.text)) {
      continue;
    }
    std::vector<std::string> words = SplitWords(line.text);
    // A keyword counts only alone on its line and in its own section. "grid" before "legend" lands
    // in the header, and a valid legend line has at least two words, so it is never taken for the
    // grid keyword.
    if (words.size() == 1 && words[0] == "legend" && section == Section::Header) {
      section = Section::Legend;
    } else if (words.size() == 1 && words[0] == gridKeyword && section == Section::Legend) {
      section = Section::Grid;
    } else if (section == Section::Legend) {
      ReadLegendLine(source, line);
    } else {
      source.header.push_back(line);
    }
  }
  if (section != Section::Grid) {
    SourceError(source.file.path, 0,
                "needs a \"legend\" line and then a \"" + gridKeyword + "\" line");
  }
  if (source.rows.empty()) {
    SourceError(source.file.path, 0, "the grid has no rows");
  }
  return source;
}
