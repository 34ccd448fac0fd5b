// Reading the map sources and writing the map files.
#include "sources/map_source.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "kit/tool_error.h"
#include "sources/grid_source.h"

namespace {

// Reads a map source into a grid of tile codes, writes that grid as the game's map file, and turns
// a grid back into source text. ReadMapSource takes the layout from ReadGridSource, then checks
// the header, the codes and the size, so a MapSource it returns is within bounds. MapSourceText
// reads the previous source through the same path and reuses its lines and keys, which keeps the
// changes to a hand-edited file small. SameMap decides whether there is anything to rewrite.
constexpr int kMaxSide = 60;

// Returns only values within low..high, so the callers can narrow the result to int without losing
// anything.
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

void ReadHeader(MapSource& map, const GridSource& source) {
  bool style = false, view = false;
  const std::string& path = source.file.path;
  for (const SourceLine& line : source.header) {
    std::vector<std::string> words = SplitWords(line.text);
    // words[0] exists because ReadGridSource keeps blank and comment lines out of the header. The
    // word counts are exact, so a comment behind the values, as in "style 1 # dark", is refused.
    if (words[0] == "style" && words.size() == 2) {
      map.style = static_cast<int>(HeaderNumber(path, line, words[1], 0, 3, "the style"));
      // The range check alone would let 2 through.
      if (!IsMapStyle(map.style)) {
        SourceError(path, line.number, "the style must be 0, 1 or 3");
      }
      style = true;
    } else if (words[0] == "view" && words.size() == 3) {
      map.viewX =
          static_cast<int>(HeaderNumber(path, line, words[1], kMinView, kMaxViewX, "ViewX"));
      map.viewY =
          static_cast<int>(HeaderNumber(path, line, words[2], kMinView, kMaxViewY, "ViewY"));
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

const std::vector<std::string>& GameMapNames() {
  static const std::vector<std::string> names = {"gwendor", "castle1", "castle2", "town1"};
  return names;
}

bool SameMap(const MapSource& a, const MapSource& b) {
  // Compares the codes and not the characters that drew them, so two sources with different
  // legends can be the same map.
  return a.style == b.style && a.viewX == b.viewX && a.viewY == b.viewY && a.rows == b.rows &&
         a.columns == b.columns && a.cells == b.cells;
}

MapSource ReadMapSource(const std::string& path) {
  GridSource source = ReadGridSource(path, "grid");
  MapSource map;
  ReadHeader(map, source);
  std::map<char, int16_t> codes;
  for (const auto& [key, entry] : source.legend) {
    long code = 0;
    // The range is checked before the cast because a code is stored in 16 bits. Legend lines that
    // no cell uses are checked as well.
    if (!ParseInt(entry.value, code) || code < -32768 || code > 32767) {
      SourceError(path, entry.line, "\"" + entry.value + "\" is no tile code (-32768..32767)");
    }
    codes[key] = static_cast<int16_t>(code);
  }
  map.rows = static_cast<int>(source.rows.size());
  map.columns = static_cast<int>(source.rows.front().text.size());
  if (map.rows > kMaxSide) {
    // With more than 60 rows, index 60 is the 61st row, the first one too many, and its line
    // number goes into the message.
    SourceError(path, source.rows[kMaxSide].number, "a map holds at most 60 rows");
  }
  if (map.columns > kMaxSide) {
    SourceError(path, source.rows.front().number,
                "a map holds at most 60 columns, this row has " + std::to_string(map.columns));
  }
  for (const SourceLine& row : source.rows) {
    for (char key : row.text) {
      // ReadGridSource refuses characters missing from the legend, so this lookup finds an entry
      // and does not add a zero.
      map.cells.push_back(codes[key]);
    }
  }
  return map;
}

std::string MapFileText(const MapSource& map) {
  // ViewY goes before ViewX here, the reverse of the source's "view X Y". Style 1, view 5 7 and 2
  // rows of 3 columns give "1", "7,5" and "2,3".
  std::string text = std::to_string(map.style) + "\r\n" + std::to_string(map.viewY) + "," +
                     std::to_string(map.viewX) + "\r\n" + std::to_string(map.rows) + "," +
                     std::to_string(map.columns) + "\r\n";
  for (int row = 0; row < map.rows; ++row) {
    for (int column = 0; column < map.columns; ++column) {
      if (column > 0) {
        text += ',';
      }
      text += std::to_string(map.cells[row * map.columns + column]);
    }
    text += "\r\n";
  }
  return text;
}

namespace {

// The characters a new code may take in a map source, in the order they are handed out.
const std::string kMapKeys =
    ".,abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "+-*/=<>!?$%&@:;~^_|()[]{}'`\"\\";

// Puts the map's values into a style or view line of the old source. Such a line is built anew, so
// its old spacing is lost.
std::string HeaderLine(const std::string& text, const MapSource& map) {
  std::vector<std::string> words = SplitWords(text);
  if (words.empty()) {
    return text;
  }
  if (words[0] == "style") {
    return "style " + std::to_string(map.style);
  }
  if (words[0] == "view") {
    return "view " + std::to_string(map.viewX) + " " + std::to_string(map.viewY);
  }
  return text;
}

}  // namespace

std::string MapSourceText(const std::string& name, const MapSource& map,
                          const std::string& oldPath) {
  std::string oldBytes;
  std::optional<GridSource> grid;
  std::optional<MapSource> old;
  if (ReadFileBytes(oldPath, oldBytes)) {
    try {
      // Both reads must succeed for the old source to count. grid is filled only after old, so
      // wherever old is set below, grid is set too.
      old = ReadMapSource(oldPath);
      grid = ReadGridSource(oldPath, "grid");
    } catch (const ToolError&) {
      old.reset();  // a source that no longer reads is written anew
    }
  }
  // Returning the bytes as read keeps line endings and spacing that a rebuilt text would change.
  if (old && SameMap(*old, map)) {
    return oldBytes;
  }
  std::map<int, char> keyOf;
  std::set<char> used;
  if (old) {
    std::vector<std::pair<int, char>> byLine;
    for (const auto& [key, entry] : grid->legend) {
      byLine.emplace_back(entry.line, key);
    }
    // The legend map is ordered by character. Sorting by line makes the upper of two lines for one
    // code win, as emplace keeps the first: with "B 5" above "A 5", code 5 is drawn with B. Both
    // characters still count as used.
    std::sort(byLine.begin(), byLine.end());
    for (const auto& [line, key] : byLine) {
      keyOf.emplace(std::stoi(grid->legend.at(key).value), key);
      used.insert(key);
    }
  }
  std::string added;
  size_t next = 0;
  for (int16_t code : map.cells) {
    if (keyOf.count(code)) {
      continue;
    }
    // Keys are never released, so next only moves forward. If the old legend holds '.' and 'a',
    // the first new code gets ',' and the second 'b'.
    while (next < kMapKeys.size() && used.count(kMapKeys[next])) {
      ++next;
    }
    if (next == kMapKeys.size()) {
      ToolFail(name + ": too many different codes for one map source");
    }
    keyOf[code] = kMapKeys[next];
    used.insert(kMapKeys[next]);
    added += std::string(1, kMapKeys[next]) + " " + std::to_string(code) + "\n";
  }
  std::string text;
  size_t gridLine = 0;
  if (old) {
    // Line numbers start at 1 and indexes at 0, so this is the index of the first row. The walk
    // back to the keyword is needed because comment lines may stand between the two.
    gridLine = static_cast<size_t>(grid->rows.front().number - 1);
    while (gridLine > 0 &&
           SplitWords(grid->file.lines[gridLine].text) != std::vector<std::string>{"grid"}) {
      --gridLine;
    }
    bool inLegend = false;
    // Up to "legend", lines other than comments and blanks take the map's new values; from there
    // on lines are copied as they stand. The new legend lines follow the old ones, just before the
    // grid.
    for (size_t i = 0; i < gridLine; ++i) {
      const std::string& line = grid->file.lines[i].text;
      inLegend = inLegend || SplitWords(line) == std::vector<std::string>{"legend"};
      text += (inLegend || IsCommentOrBlank(line) ? line : HeaderLine(line, map)) + "\n";
    }
    text += added + "grid\n";
  } else {
    text = "# " + name + ": imported from Tiled\nstyle " + std::to_string(map.style) + "\nview " +
           std::to_string(map.viewX) + " " + std::to_string(map.viewY) + "\nlegend\n" + added +
           "grid\n";
  }
  // An index points at the same cell in both maps only when rows and columns agree. After a resize
  // the cells are drawn from keyOf.
  bool sameSize = old && old->rows == map.rows && old->columns == map.columns;
  for (int row = 0; row < map.rows; ++row) {
    for (int column = 0; column < map.columns; ++column) {
      size_t at = static_cast<size_t>(row) * map.columns + column;
      // A cell that kept its code keeps its very key, even one of two for a code.
      bool kept = sameSize && old->cells[at] == map.cells[at];
      text += kept ? grid->rows[row].text[column] : keyOf[map.cells[at]];
    }
    text += "\n";
  }
  if (old) {
    for (size_t i = grid->rows.back().number; i < grid->file.lines.size(); ++i) {
      text += grid->file.lines[i].text + "\n";
    }
  }
  return text;
}
