// The Tiled maps the asset tool writes and takes back, without Tiled itself: every shipped map
// exported and imported leaves its source as it was, an edited cell arrives in the source, and
// what the game cannot take is refused with the file and the reason.
#include <filesystem>
#include <functional>

#include "data_fixture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = GLIMMER_SOURCE_DIR;

// dir holds the exported .tmx maps and glimmerbrand.tsx; assets is the copy that imports may
// overwrite, so the shipped sources remain the reference for comparisons.
struct Exported {
  std::string dir, assets;
};

// The shipped data exported to Tiled, and a copy of the shipped sources to import into.
Exported ExportShipped(const char* tag) {
  Exported e{MakeScratchDir(std::string(tag) + "-tiled"),
             MakeScratchDir(std::string(tag) + "-assets")};
  fs::copy(kSource + "/assets", e.assets, fs::copy_options::recursive);
  ToolRun run = RunAssetsTool({"export-tiled", std::string(GLIMMER_DATA_DIR), e.dir});
  EXPECT_EQ(run.status, 0) << run.output;
  return e;
}

// `text` with the first `from` after `after` replaced by `to`; fails the test when absent.
std::string Replaced(std::string text, const std::string& after, const std::string& from,
                     const std::string& to) {
  // Starting at `after` keeps an earlier match out of reach: with "<data", numbers in the map's
  // header cannot be taken for cells.
  size_t at = text.find(from, text.find(after));
  EXPECT_NE(at, std::string::npos) << from;
  // The text comes back unchanged when nothing matched, so the caller can run on after the
  // recorded failure.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The first cell's tile number in an exported map, as written ("10," -> "10").
std::string FirstCell(const std::string& tmx) {
  // The tag is 21 characters long and the 22nd is the line break after it, so start is the first
  // digit of cell (1, 1).
  size_t start = tmx.find("<data encoding=\"csv\">") + 22;
  return tmx.substr(start, tmx.find(',', start) - start);
}

}  // namespace

TEST(TiledImport, EveryShippedMapComesBackAsItsOwnSource) {
  Exported e = ExportShipped("trip");
  for (const char* map : {"gwendor", "castle1", "castle2", "town1"}) {
    // All four imports go into the same assets copy, which the check after the loop then takes as
    // a whole.
    ToolRun run = RunAssetsTool({"import-tiled", e.dir + "/" + map + ".tmx", e.assets});
    ASSERT_EQ(run.status, 0) << map << ": " << run.output;
    EXPECT_EQ(ReadWholeFile(e.assets + "/maps/" + map + ".txt"),
              ReadWholeFile(kSource + "/assets/maps/" + map + ".txt"))
        << map;
  }
  const std::string data = MakeScratchDir("trip-data");
  fs::copy(std::string(GLIMMER_DATA_DIR), data, fs::copy_options::recursive);
  ToolRun check = RunAssetsTool({"check", e.assets, data});
  EXPECT_EQ(check.status, 0) << check.output;
}

TEST(TiledImport, AnEditedCellArrivesInTheSourceWithItsCommentsKept) {
  Exported e = ExportShipped("edit");
  const std::string tmx = ReadWholeFile(e.dir + "/castle1.tmx");
  // Tile 1 (the tileset's first) into cell (1, 1); its code is the first code property.
  const std::string tsx = ReadWholeFile(e.dir + "/glimmerbrand.tsx");
  const std::string marker = "name=\"code\" type=\"int\" value=\"";
  // Points just past the marker, at the first digit of the value; the next line reads up to the
  // closing quote.
  const size_t at = tsx.find(marker) + marker.size();
  const std::string code = tsx.substr(at, tsx.find('"', at) - at);
  // The comma belongs to the match, so a cell is replaced as a whole number and the count of cells
  // in the row stays the same.
  WriteWholeFile(e.dir + "/castle1.tmx", Replaced(tmx, "<data", FirstCell(tmx) + ",", "1,"));
  ToolRun run = RunAssetsTool({"import-tiled", e.dir + "/castle1.tmx", e.assets});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string before = ReadWholeFile(kSource + "/assets/maps/castle1.txt");
  const std::string after = ReadWholeFile(e.assets + "/maps/castle1.txt");
  // Only the first line is compared, because the edited cell changes the map further down.
  EXPECT_EQ(after.substr(0, before.find('\n')), before.substr(0, before.find('\n')))
      << "the opening comment stays";
  const std::string data = MakeScratchDir("edit-data");
  // The source is built so that the cell can be read as the code the game gets, which is what the
  // tileset's property holds.
  ToolRun built = RunAssetsTool({"build", e.assets, data});
  ASSERT_EQ(built.status, 0) << built.output;
  const std::string map = ReadWholeFile(data + "/maps/castle1.map");
  // Style, view, size, then cell (1, 1).
  size_t line = 0;
  // Each step moves past one line break, so line ends at the start of the fourth line, where the
  // cells begin.
  for (int i = 0; i < 3; ++i) line = map.find('\n', line) + 1;
  EXPECT_EQ(map.substr(line, map.find(',', line) - line), code) << map.substr(0, 80);
}

TEST(TiledImport, RefusesWhatTheGameCannotTake) {
  struct Case {
    const char* what;
    // Takes the text of a good exported map and returns it with one thing broken, so the refusal
    // can have only that cause.
    std::function<std::string(const std::string&)> edit;
    std::string message;
  };
  const std::string layerEnd = "</layer>";
  // The first three cases change only cell (1, 1). 2147483649 is 2^31 + 1: Tiled keeps flips in
  // the top bits of the number, so this is tile 1 flipped. 0 is Tiled's number for an empty cell.
  const Case cases[] = {
      {"an unknown tile",
       [](const std::string& t) { return Replaced(t, "<data", FirstCell(t) + ",", "999,"); },
       "cell (1, 1) holds tile 999, which is not in the game's tileset"},
      {"a flipped tile",
       [](const std::string& t) { return Replaced(t, "<data", FirstCell(t) + ",", "2147483649,"); },
       "cell (1, 1) holds a flipped or rotated tile"},
      {"an empty cell",
       [](const std::string& t) { return Replaced(t, "<data", FirstCell(t) + ",", "0,"); },
       "cell (1, 1) is empty"},
      {"32x32 tiles",
       [](const std::string& t) {
         return Replaced(t, "<map", "tilewidth=\"16\" tileheight=\"16\"",
                         "tilewidth=\"32\" tileheight=\"32\"");
       },
       "the tile size is 32x32; the game's cells are 16x16"},
      {"61 columns",
       [](const std::string& t) {
         // The leading space keeps tilewidth from matching; 8 is the length of the searched text,
         // so at is the first digit of the map's width.
         size_t at = t.find(" width=\"") + 8;
         return std::string(t).replace(at, t.find('"', at) - at, "61");
       },
       "the map is 61 columns by"},
      {"two tile layers",
       [&](const std::string& t) {
         // Copies the first layer, from its opening tag through its closing one, and inserts the
         // copy right behind it.
         size_t start = t.find("<layer"), end = t.find(layerEnd) + layerEnd.size();
         return std::string(t).insert(end, "\n" + t.substr(start, end - start));
       },
       "the map has 2 tile layers; the game's maps have exactly one"},
      {"another tileset",
       [](const std::string& t) {
         // other.tsx is written beside the map below, so the file exists and the refusal is about
         // the tileset's name.
         return Replaced(t, "<tileset", "glimmerbrand.tsx", "other.tsx");
       },
       "the map must use the game's one tileset, \"glimmerbrand\""},
      {"zlib-compressed data",
       [](const std::string& t) {
         // 7 is the length of "</data>", so the whole element is replaced, tags included. The
         // message expected names both the encoding and the compression.
         size_t start = t.find("<data"), end = t.find("</data>") + 7;
         return std::string(t).replace(
             start, end - start, "<data encoding=\"base64\" compression=\"zlib\">eJw=</data>");
       },
       "the tile layer data is base64 compressed with zlib, which the tool cannot read"},
  };
  for (const Case& c : cases) {
    // Exports afresh for each case, because the edit overwrites town1.tmx and must not carry over
    // into the next.
    Exported e = ExportShipped("refused");
    const std::string tsx = ReadWholeFile(e.dir + "/glimmerbrand.tsx");
    WriteWholeFile(e.dir + "/other.tsx",
                   Replaced(tsx, "<tileset", "name=\"glimmerbrand\"", "name=\"other\""));
    const std::string path = e.dir + "/town1.tmx";
    WriteWholeFile(path, c.edit(ReadWholeFile(path)));
    ToolRun run = RunAssetsTool({"import-tiled", path, e.assets});
    EXPECT_EQ(run.status, 1) << c.what;
    // The path in front shows that the message names the map that was refused, not just the
    // reason.
    EXPECT_NE(run.output.find(path + ": " + c.message), std::string::npos)
        << c.what << ": " << run.output;
    EXPECT_EQ(ReadWholeFile(e.assets + "/maps/town1.txt"),
              ReadWholeFile(kSource + "/assets/maps/town1.txt"))
        << c.what << ": a refused import leaves the source";
  }
}
