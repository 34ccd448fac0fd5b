// Reading the map sources and writing the map files.
#include "map_source.h"

#include <map>

#include "grid_source.h"
#include "tool_error.h"

namespace {

// Turns a map source into tile codes and tile codes into map file text. ReadMapSource takes
// header, legend and rows from ReadGridSource, checks the header, then converts the legend before
// it looks up a cell. A failed check ends in SourceError, which does not return, so later steps
// can rely on earlier ones. MapFileText checks nothing: `cells` must hold rows * columns codes.
constexpr int kMaxSide = 60;

// Both bounds are inclusive and tested while the value is still a long, so the callers' casts to
// int lose nothing.
long HeaderNumber(const std::string& path, const SourceLine& line, const std::string& word,
                  long low, long high, const char* what) {
  long value = 0;
  if (!ParseInt(word, value) || value < low || value > high) {
    SourceError(path, line.number,
                std::string(what) + " must be " + std::to_string(low) + ".." +
                    std::to_string(high) + ", not \"" + word + "\"");
  }
  return value;
}

// The two lines may come in either order; a repeated one replaces the earlier value.
void ReadHeader(MapSource& map, const GridSource& source) {
  bool style = false, view = false;
  const std::string& path = source.file.path;
  for (const SourceLine& line : source.header) {
    std::vector<std::string> words = SplitWords(line.text);
    if (words[0] == "style" && words.size() == 2) {
      map.style = static_cast<int>(HeaderNumber(path, line, words[1], 0, 3, "the style"));
      // The range 0..3 lets 2 through, so it is refused separately.
      if (map.style == 2) {
        SourceError(path, line.number, "the style must be 0, 1 or 3");
      }
      style = true;
    } else if (words[0] == "view" && words.size() == 3) {
      // The view reads one cell around its 20x13 cells; these bounds keep all of it in the grid.
      map.viewX = static_cast<int>(HeaderNumber(path, line, words[1], -8, 40, "ViewX"));
      map.viewY = static_cast<int>(HeaderNumber(path, line, words[2], -8, 47, "ViewY"));
      view = true;
    } else {
      SourceError(
          path, line.number,
          "expected \"style N\" or \"view X Y\" before the legend, found \"" + line.text + "\"");
    }
  }
  if (!style || !view) {
    SourceError(path, 0, "needs a \"style\" and a \"view\" line");
  }
}

}  // namespace

MapSource ReadMapSource(const std::string& path) {
  GridSource source = ReadGridSource(path, "grid");
  MapSource map;
  ReadHeader(map, source);
  std::map<char, int16_t> codes;
  for (const auto& [key, entry] : source.legend) {
    long code = 0;
    // Tested before narrowing: 40000 cast to int16_t would become -25536.
    if (!ParseInt(entry.value, code) || code < -32768 || code > 32767) {
      SourceError(path, entry.line, "\"" + entry.value + "\" is no tile code (-32768..32767)");
    }
    codes[key] = static_cast<int16_t>(code);
  }
  map.rows = static_cast<int>(source.rows.size());
  map.columns = static_cast<int>(source.rows.front().text.size());
  if (map.rows > kMaxSide) {
    // Index 60 is the 61st row, the first one too many.
    SourceError(path, source.rows[kMaxSide].number, "a map holds at most 60 rows");
  }
  if (map.columns > kMaxSide) {
    SourceError(path, source.rows.front().number,
                "a map holds at most 60 columns, this row has " + std::to_string(map.columns));
  }
  for (const SourceLine& row : source.rows) {
    for (char key : row.text) {
      map.cells.push_back(codes[key]);
    }
  }
  return map;
}

std::string MapFileText(const MapSource& map) {
  // Y goes before X and rows before columns: style 1, viewX 5, viewY 7 and 2 rows of 3 give "1",
  // "7,5", "2,3".
  std::string text = std::to_string(map.style) + "\r\n" + std::to_string(map.viewY) + "," +
                     std::to_string(map.viewX) + "\r\n" + std::to_string(map.rows) + "," +
                     std::to_string(map.columns) + "\r\n";
  for (int row = 0; row < map.rows; ++row) {
    for (int column = 0; column < map.columns; ++column) {
      text += (column ? "," : "") + std::to_string(map.cells[row * map.columns + column]);
    }
    text += "\r\n";
  }
  return text;
}
