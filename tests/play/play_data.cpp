// The committed data files as the scripted plays read them, and what a snapshot shows of them.
#include "play/play_data.h"

#include <algorithm>
#include <map>
#include <queue>
#include <sstream>

#include "platform/display_types.h"
#include "platform/kit/screen_colour.h"

// Reads the game's data files into plain values and checks snapshots against them. The readers
// take whole files through ReadWholeFile; the font and the pointer picture are read at their first
// use and kept for the rest of the process. ShowsText and PointerAt compare those two with the
// pixels of a snapshot's PNG, palette colours passing through Widen first. The walks need only a
// MapFile: ShortestWalk searches it and Route turns the steps found into script keys.
std::string DataPath(std::string_view name, const std::string& dataDir) {
  std::string path = dataDir + "/" + std::string(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::vector<uint8_t> DumpData(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  // The min keeps the start within a file shorter than the header, which then gives no data bytes.
  return std::vector<uint8_t>(bytes.begin() + std::min<size_t>(7, bytes.size()), bytes.end());
}

std::vector<std::array<int, 3>> PaletteEntries(const std::string& path) {
  const std::vector<uint8_t> bytes = DumpData(path);
  std::vector<std::array<int, 3>> entries;
  // Only the three colour bytes must be present, so a last entry without its spare byte still
  // counts: 1023 data bytes give 256 entries.
  for (size_t at = 0; at + 3 <= bytes.size() && entries.size() < 256; at += 4)
    entries.push_back({bytes[at] & 63, bytes[at + 1] & 63, bytes[at + 2] & 63});
  return entries;
}

int MapFile::At(Cell cell) const {
  const auto [column, row] = cell;
  if (column < 1 || column > columns || row < 1 || row > rows) return 0;
  // Cells are stored row by row from index 0: on a map of 10 columns, cell (3, 2) is index 1 * 10
  // + 2 = 12.
  return cells[static_cast<size_t>((row - 1) * columns + (column - 1))];
}

MapFile ReadMap(const std::string& path) {
  const std::vector<std::string> fields = NumberFields(ReadWholeFile(path));
  MapFile map;
  if (fields.size() < 5) {
    ADD_FAILURE() << path << " has no header";
    return map;
  }
  map.style = std::stoi(fields[0]);
  // The view's row stands before its column in the file, so Y is read before X.
  map.viewY = std::stoi(fields[1]);
  map.viewX = std::stoi(fields[2]);
  map.rows = std::stoi(fields[3]);
  map.columns = std::stoi(fields[4]);
  for (size_t i = 5; i < fields.size(); ++i) map.cells.push_back(std::stoi(fields[i]));
  // At indexes without looking at the size, so missing cells are filled with 0 and surplus ones
  // dropped; the max keeps a negative product from becoming a huge size.
  map.cells.resize(static_cast<size_t>(std::max(0, map.rows * map.columns)));
  return map;
}

// Skips the five header fields: cell (1, 1) is field 5. The cell is not checked against the map,
// so the caller must pass one that lies on it.
size_t CellField(const MapFile& map, Cell cell) {
  const auto [column, row] = cell;
  return 5 + static_cast<size_t>(row - 1) * map.columns + (column - 1);
}

// 'W' is code 87, so its cells start at field 86 * 48 = 4128. Code 0 would wrap round to a huge
// number.
size_t GlyphField(char code) { return static_cast<size_t>(code - 1) * 8 * 6; }

const GlyphSet& GameFont() {
  static const GlyphSet font = [] {
    GlyphSet glyphs{};
    const std::vector<std::string> fields = NumberFields(ReadWholeFile(DataPath("fontdata.dat")));
    // 6048 fields are 126 glyphs of 48 cells, for codes 1 to 126; the other codes stay blank.
    // Field 100 falls in glyph 100 / 48 + 1 = 3, row 0, column 4.
    for (size_t n = 0; n < 6048 && n < fields.size(); ++n)
      glyphs[n / 48 + 1][(n / 6) % 8][n % 6] = fields[n] == "1";
    return glyphs;
  }();
  return font;
}

const DumpPicture& Pointer() {
  static const DumpPicture picture = [] {
    const std::vector<uint8_t> bytes = DumpData(DataPath("tiles/point.mdt"));
    // The checked access throws on a file too short for its stated size.
    const auto at = [&](size_t i) { return bytes.at(i); };
    DumpPicture p;
    // Both sizes are stored low byte first. At 8 bits a pixel, a width field of 128 means 16
    // pixels.
    p.width = (at(0) | (at(1) << 8)) / 8;
    p.height = at(2) | (at(3) << 8);
    for (int i = 0; i < p.width * p.height; ++i) p.pixels.push_back(at(4 + i));
    return p;
  }();
  return picture;
}

std::vector<TalkRow> TalkRows(int entry) {
  std::istringstream lines(ReadWholeFile(DataPath("diag.dat")));
  std::string line;
  // The last line read is the talk wanted; entry 0 reads none and gives no rows.
  for (int i = 0; i < entry; ++i) std::getline(lines, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Quoted when it holds a comma.
  if (line.size() >= 2 && line.front() == '"') line = line.substr(1, line.size() - 2);
  std::vector<TalkRow> rows;
  std::string row;
  for (const char c : line) {
    // A marker closes its row and is not part of the text: "Hi*Bye@" gives "Hi" with '*' and "Bye"
    // with '@'. Text after the last marker makes no row.
    if (c == '*' || c == '&' || c == '@') {
      rows.push_back({row, c});
      row.clear();
    } else {
      row += c;
    }
  }
  return rows;
}

uint32_t Widen(const std::array<int, 3>& colour) {
  const auto six = [](int v) { return static_cast<uint8_t>(v); };
  return PackRgb(Rgb{six(colour[0]), six(colour[1]), six(colour[2])});
}

uint32_t Shown(const Snapshot& snap, int index) {
  return Widen(snap.palette.at(static_cast<size_t>(index)));
}

::testing::AssertionResult ShowsText(const RgbImage& png, std::string_view text, int x, int y,
                                     uint32_t colour, int scale) {
  // Half a character is 3 * scale pixels wide, so ten characters at scale 1 start at 160 - 30 =
  // 130.
  if (x == 999) x = 160 - static_cast<int>(text.size()) * scale * 3;
  // Rounds down to whole cells for negative y too: -3 at scale 2 gives -2, where plain division
  // would give -1.
  const int top = (y >= 0 ? y / scale : -((-y + scale - 1) / scale));
  for (size_t i = 0; i < text.size(); ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 6; ++column) {
        // The code is tested before the lookup because the font table ends at 128; higher codes
        // count as blank.
        const bool ink = code <= 128 && GameFont()[code][row][column] == 1;
        const int px = x + static_cast<int>(i) * 6 * scale + column * scale;
        // One pixel stands for each scaled cell, its top-left one. The text begins one cell below
        // `top`: y 10 at scale 2 puts row 0 at pixel 12.
        const int py = (top + row + 1) * scale;
        if (px < 0 || px >= png.width || py < 0 || py >= png.height) continue;
        if ((png.At(px, py) == colour) != ink) {
          return ::testing::AssertionFailure()
                 << "'" << text << "' at (" << x << "," << y << "): character " << i << " ('"
                 << text[i] << "') row " << row << " column " << column << " shows " << std::hex
                 << png.At(px, py);
        }
      }
  }
  return ::testing::AssertionSuccess();
}

bool PointerAt(const RgbImage& png, const Snapshot& snap, int x, int y) {
  const DumpPicture& p = Pointer();
  for (int row = 0; row < p.height; ++row)
    for (int column = 0; column < p.width; ++column)
      if (png.At(x + column, y + row) != Shown(snap, p.pixels[row * p.width + column]))
        return false;
  // A picture without width has no pixel that could differ, and must not count as found.
  return p.width > 0;
}

bool SamePicture(const RgbImage& a, const RgbImage& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

bool SameViewBesideHero(const RgbImage& a, const RgbImage& b, int fromRow, const Snapshot& snap) {
  if (a.width != b.width || a.height != b.height) return false;
  const int heroY = static_cast<int>(snap.Number("HeroY"));
  for (int y = fromRow; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      // The one HeroY serves for both pictures, so they must show the hero at the same height.
      const bool hero = x >= 160 && x < 176 && y >= heroY && y < heroY + 16;
      if (!hero && a.At(x, y) != b.At(x, y)) return false;
    }
  return true;
}

bool Enterable(int code) { return code >= 1 && code <= 999; }

bool IsWarp(int code) {
  return code == 200 || code == 201 || code == 300 || code == 301 || code == 400 || code == 401;
}

std::optional<std::vector<int>> ShortestWalk(const MapFile& map, Cell start, int warp,
                                             const std::function<bool(Cell)>& goal) {
  std::map<Cell, std::pair<Cell, int>> cameFrom;
  std::queue<Cell> open;
  open.push(start);
  // The start leads back to itself, which marks it as visited; tracing back stops there, so its -1
  // is never used as a step.
  cameFrom[start] = {start, -1};
  while (!open.empty()) {
    const Cell at = open.front();
    open.pop();
    // Cells leave the queue in order of distance, so the first one accepted is a nearest one. An
    // accepted start gives an empty walk.
    if (goal(at)) {
      std::vector<int> steps;
      for (Cell c = at; c != start; c = cameFrom[c].first)
        steps.insert(steps.begin(), cameFrom[c].second);
      return steps;
    }
    // The start is exempt, so a walk can begin on the warp cell the hero stands on.
    if (at != start && map.At(at) == warp) continue;
    for (int w = 0; w < 4; ++w) {
      const Cell next(at.first + kWays[w].dx, at.second + kWays[w].dy);
      const int code = map.At(next);
      if (!Enterable(code) || (IsWarp(code) && code != warp)) continue;
      // The emplace fails for a cell already reached, which keeps its shortest way and queues each
      // cell once.
      if (cameFrom.emplace(next, std::pair{at, w}).second) open.push(next);
    }
  }
  return std::nullopt;
}

std::string Route(const MapFile& map, Cell from, Cell to) {
  // No enterable cell has code -1, so this shuts out every warp, `to` included.
  const auto walk = ShortestWalk(map, from, -1, [&](Cell c) { return c == to; });
  if (!walk) {
    ADD_FAILURE() << "no way from " << from.first << "," << from.second << " to " << to.first << ","
                  << to.second;
    return "";
  }
  std::string keys;
  for (const int w : *walk) keys += (keys.empty() ? "" : " ") + std::string(kWays[w].token);
  return keys;
}
