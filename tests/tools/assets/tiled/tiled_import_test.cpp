// The Tiled maps the asset tool writes and takes back, without Tiled itself: every shipped map
// exported and imported leaves its source as it was, an edited cell arrives in the source, and
// what the game cannot take is refused with the file and the reason, in a .tmx and a .tmj alike.
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "tools/assets/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

// Root of the source tree, fixed when the test is built. The tests only read below it: an import
// gets a scratch directory as its target, so the shipped sources stay usable as the expected
// result.
const std::string kSource = GLIMMER_SOURCE_DIR;

// `dir` holds the .tmx and .tsx files a test edits and imports; `assets` holds the sources that
// the import rewrites.
struct Exported {
  std::string dir, assets;
};

// The shipped data exported to Tiled, and a copy of the shipped sources to import into.
Exported ExportShipped(const char* tag) {
  // The suffixes keep the two directories of one tag apart: "trip" gives "trip-tiled" and
  // "trip-assets".
  Exported e{MakeScratchDir(std::string(tag) + "-tiled"),
             MakeScratchDir(std::string(tag) + "-assets")};
  // Without an overwrite option this copy throws when a file is already there, so the scratch
  // directory must not hold an earlier copy of the assets.
  fs::copy(kSource + "/assets", e.assets, fs::copy_options::recursive);
  ToolRun run = RunAssetsTool({"export-tiled", std::string(GLIMMER_DATA_DIR), e.dir});
  // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value and
  // this function returns one. After a failed export the caller still goes on with what is there.
  EXPECT_EQ(run.status, 0) << run.output;
  return e;
}

// `text` with the first `from` after `after` replaced by `to`; fails the test when absent.
std::string Replaced(std::string text, const std::string& after, const std::string& from,
                     const std::string& to) {
  // An absent `after` makes the inner find return npos, and a search from npos finds nothing, so
  // either missing text ends in the same failure. The search begins at the start of `after`, which
  // lets earlier copies of `from` stay as they are.
  size_t at = text.find(from, text.find(after));
  EXPECT_NE(at, std::string::npos) << from;
  // The text goes back unchanged when there is no match, since replace at npos would throw and
  // hide the failure reported above.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A small map of the game in either of Tiled's formats, every value given as a JSON token
// ("3", "\"orthogonal\"", "true") so a case can put any value anywhere; a .tmx writes a string
// token without its quotes and any other token as it is. Its tileset, the game's by name with
// three tiles, sits beside it in a file of the same format (.tsx, .tsj), or inside it.
struct SmallMap {
  // The defaults together make a map the tool takes, so a case that changes one field is refused
  // for that field alone. `tileSize` serves as width and height, of the map and of the tileset
  // alike.
  std::string orientation = "\"orthogonal\"", width = "3", height = "2", tileSize = "16";
  std::string style = "1", viewX = "0", viewY = "-2";
  // An empty `source` stands for the tileset file that WriteSmallMap puts beside the map. `code1`
  // is the code of the middle tile only; the other two codes are fixed.
  std::string firstGid = "1", source, tilesetName = "\"glimmerbrand\"", code1 = "1001";
  bool embedded = false, infinite = false;
  int tilesets = 1;                   // how many times the map names its tileset
  std::string encoding, compression;  // none given: CSV
  // Row by row, three to a row by default: 1 2 3, then 3 2 1. The count is not tied to `width` and
  // `height`, so a case can make them disagree.
  std::vector<std::string> cells = {"1", "2", "3", "3", "2", "1"};
  // A .tmx gets any type but "tilelayer" pasted as it is after the "<", so a case can also pass a
  // piece of markup here.
  std::vector<std::string> moreLayers;  // layer types after the tile layer ("tilelayer", "group")
  std::string beforeRoot;               // of a .tmx: a DOCTYPE, say
};

// The length test keeps a single quote character from counting as both ends, and so keeps the
// size() - 2 in Attr from wrapping below zero.
bool IsStringToken(std::string_view token) {
  return token.size() >= 2 && token.front() == '"' && token.back() == '"';
}

// Starts with a space so calls can be chained straight after a tag name: "width" with 3 gives `
// width="3"`, and "orientation" with "\"orthogonal\"" gives ` orientation="orthogonal"`. Nothing
// is escaped, so the token must not hold characters that would end the attribute, unless that is
// the fault wanted.
std::string Attr(const char* name, std::string_view token) {
  std::string_view text = IsStringToken(token) ? token.substr(1, token.size() - 2) : token;
  return std::string(" ") + name + "=\"" + std::string(text) + "\"";
}

// The separator goes before each item but the first, so one item stands alone and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& items, const char* between) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i ? between : "") + items[i];
  return text;
}

// The three tiles: ids 0, 1, 2 with the codes 14, `code1`, -99.
std::string TsxTiles(const SmallMap& m) {
  std::string tiles;
  // The index is the tile ID, and TsjTileset keeps the same table, so both formats describe the
  // same tileset. A code changed in one must be changed in the other.
  const std::string codes[] = {"14", m.code1, "-99"};
  for (int id = 0; id < 3; ++id) {
    tiles += "  <tile id=\"" + std::to_string(id) + "\"><properties><property name=\"code\" " +
             "type=\"int\"" + Attr("value", codes[id]) + "/></properties></tile>\n";
  }
  return tiles;
}

// The same element serves both places: `attributes` carries the firstgid when the tileset sits
// inside the map, and the version when it is the root of its own file.
std::string TsxTileset(const SmallMap& m, const std::string& attributes) {
  return "<tileset" + attributes + Attr("name", m.tilesetName) + Attr("tilewidth", m.tileSize) +
         Attr("tileheight", m.tileSize) + " tilecount=\"3\" columns=\"3\">\n" + TsxTiles(m) +
         " </tileset>\n";
}

std::string Tmx(const SmallMap& m) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + m.beforeRoot + "<map" +
                     Attr("orientation", m.orientation) + Attr("width", m.width) +
                     Attr("height", m.height) + Attr("tilewidth", m.tileSize) +
                     Attr("tileheight", m.tileSize) + Attr("infinite", m.infinite ? "1" : "0") +
                     ">\n <properties>\n";
  // The first entry spells out std::pair to fix the element type; the plain braces after it could
  // not be deduced alone.
  for (const auto& [name, value] :
       {std::pair{"style", m.style}, {"viewX", m.viewX}, {"viewY", m.viewY}}) {
    text += "  <property name=\"" + std::string(name) + "\" type=\"int\"" + Attr("value", value) +
            "/>\n";
  }
  text += " </properties>\n";
  // Each copy has the same firstgid, so a count of 2 names the same tileset twice rather than two
  // tilesets with ranges of their own.
  for (int i = 0; i < m.tilesets; ++i) {
    text += m.embedded
                ? " " + TsxTileset(m, Attr("firstgid", m.firstGid))
                : " <tileset" + Attr("firstgid", m.firstGid) +
                      Attr("source", m.source.empty() ? "glimmerbrand.tsx" : m.source) + "/>\n";
  }
  // Kept as a string because an extra tile layer repeats it. The cells are written as
  // comma-separated text whatever `encoding` says, so a base64 case tests the declared encoding
  // and not the decoding of real data.
  std::string data = "<data" +
                     (m.encoding.empty() ? Attr("encoding", "csv") : Attr("encoding", m.encoding)) +
                     (m.compression.empty() ? "" : Attr("compression", m.compression)) + ">\n" +
                     Joined(m.cells, ",") + "\n</data>";
  text += " <layer id=\"1\" name=\"cells\">" + data + "</layer>\n";
  for (const std::string& type : m.moreLayers) {
    // "group" becomes `<group name="more"/>`. The text after the type is fixed, so a type that
    // carries markup has to end in an open tag name for the result to stay well formed.
    text += type == "tilelayer" ? " <layer name=\"more\">" + data + "</layer>\n"
                                : " <" + type + " name=\"more\"/>\n";
  }
  return text + "</map>\n";
}

std::string Tsx(const SmallMap& m) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + TsxTileset(m, " version=\"1.8\"");
}

// Returns the members without the braces around them, so that Tsj can put a type before them and
// Tmj a firstgid.
std::string TsjTileset(const SmallMap& m) {
  std::string tiles;
  const std::string codes[] = {"14", m.code1, "-99"};
  for (int id = 0; id < 3; ++id) {
    // The std::string around the first piece is what makes the following + join strings; two
    // literals or pointers cannot be added.
    tiles += std::string(id ? "," : "") + "{\"id\":" + std::to_string(id) +
             ",\"properties\":[{\"name\":\"code\",\"type\":\"int\",\"value\":" + codes[id] + "}]}";
  }
  return "\"name\":" + m.tilesetName + ",\"tilewidth\":" + m.tileSize +
         ",\"tileheight\":" + m.tileSize + ",\"tilecount\":3,\"tiles\":[" + tiles + "]";
}

// Tokens go in with their own quotes, or without any, so 3, "3", true and [1] each arrive as that
// JSON type. This is how the .tmj cases give a field the wrong type. The data is a list of numbers
// even when an encoding is named.
std::string Tmj(const SmallMap& m) {
  std::string layer = "{\"type\":\"tilelayer\",\"name\":\"cells\"" +
                      (m.encoding.empty() ? "" : ",\"encoding\":" + m.encoding) +
                      (m.compression.empty() ? "" : ",\"compression\":" + m.compression) +
                      ",\"data\":[" + Joined(m.cells, ",") + "]}";
  std::string layers = layer;
  for (const std::string& type : m.moreLayers) {
    // A repeated tile layer is a full copy of the first, cells included, so only the number of
    // layers is at fault.
    layers += type == "tilelayer" ? "," + layer : ",{\"type\":\"" + type + "\",\"layers\":[]}";
  }
  std::string tileset =
      m.embedded ? TsjTileset(m)
                 : "\"source\":" + (m.source.empty() ? "\"glimmerbrand.tsj\"" : m.source);
  // Parentheses, not braces: this is the constructor that makes `m.tilesets` copies of one entry.
  const std::vector<std::string> tilesets(m.tilesets,
                                          "{\"firstgid\":" + m.firstGid + "," + tileset + "}");
  return "{\"type\":\"map\",\"orientation\":" + m.orientation + ",\"width\":" + m.width +
         ",\"height\":" + m.height + ",\"tilewidth\":" + m.tileSize +
         ",\"tileheight\":" + m.tileSize + ",\"infinite\":" + (m.infinite ? "true" : "false") +
         ",\"properties\":[{\"name\":\"style\",\"type\":\"int\",\"value\":" + m.style +
         "},{\"name\":\"viewX\",\"type\":\"int\",\"value\":" + m.viewX +
         "},{\"name\":\"viewY\",\"type\":\"int\",\"value\":" + m.viewY + "}],\"tilesets\":[" +
         Joined(tilesets, ",") + "],\"layers\":[" + layers + "]}";
}

// The tileset as a file of its own, where no firstgid belongs; that number is set by the map that
// uses it.
std::string Tsj(const SmallMap& m) { return "{\"type\":\"tileset\"," + TsjTileset(m) + "}"; }

enum class Format { kTmx, kTmj };

// Writes the map as town1.tmx or town1.tmj (and its tileset file beside it) into `dir`; returns
// the map's path.
std::string WriteSmallMap(const std::string& dir, const SmallMap& m, Format format) {
  bool xml = format == Format::kTmx;
  // Written even when the map embeds its tileset or names another source; the map simply does not
  // refer to it then.
  WriteWholeFile(dir + (xml ? "/glimmerbrand.tsx" : "/glimmerbrand.tsj"), xml ? Tsx(m) : Tsj(m));
  // The name town1 decides which source the import writes: maps/town1.txt below the assets
  // directory.
  const std::string path = dir + (xml ? "/town1.tmx" : "/town1.tmj");
  WriteWholeFile(path, xml ? Tmx(m) : Tmj(m));
  return path;
}

// A token nested `depth` lists deep: [[[...]]].
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The first cell's tile number in an exported map, as written ("10," -> "10").
std::string FirstCell(const std::string& tmx) {
  // The 22 is the 21 characters of the tag and the line break after it, so the map must hold the
  // tag in exactly this spelling with the first cell at the start of the next line.
  size_t start = tmx.find("<data encoding=\"csv\">") + 22;
  return tmx.substr(start, tmx.find(',', start) - start);
}

}  // namespace

// Export and import must cancel out: the text of each rewritten map source is compared whole with
// the shipped one, so a lost comment or a changed blank fails as well as a wrong cell.
TEST(TiledImport, EveryShippedMapComesBackAsItsOwnSource) {
  Exported e = ExportShipped("trip");
  for (const char* map : {"gwendor", "castle1", "castle2", "town1"}) {
    ToolRun run = RunAssetsTool({"import-tiled", e.dir + "/" + map + ".tmx", e.assets});
    // Stops at the first failed import, since the copied source would still equal the shipped one
    // and the comparison below would pass without proving anything.
    ASSERT_EQ(run.status, 0) << map << ": " << run.output;
    EXPECT_EQ(ReadWholeFile(e.assets + "/maps/" + map + ".txt"),
              ReadWholeFile(kSource + "/assets/maps/" + map + ".txt"))
        << map;
  }
  // The comparison above looks at the four map sources alone. The check command then gets the
  // whole imported assets directory together with a copy of the shipped data.
  const std::string data = MakeScratchDir("trip-data");
  fs::copy(std::string(GLIMMER_DATA_DIR), data, fs::copy_options::recursive);
  ToolRun check = RunAssetsTool({"check", e.assets, data});
  EXPECT_EQ(check.status, 0) << check.output;
}

// Follows one cell the whole way: edited in the .tmx, imported into the text source, built into
// the game's .map file and read back there. The built file holds tile codes, not Tiled's numbers,
// so the expected value has to be looked up in the tileset first.
TEST(TiledImport, AnEditedCellArrivesInTheSourceWithItsCommentsKept) {
  Exported e = ExportShipped("edit");
  const std::string tmx = ReadWholeFile(e.dir + "/castle1.tmx");
  // Tile 1 (the tileset's first) into cell (1, 1); its code is the first code property.
  const std::string tsx = ReadWholeFile(e.dir + "/glimmerbrand.tsx");
  const std::string marker = "name=\"code\" type=\"int\" value=\"";
  // The code runs from the end of the marker to the next quote, so value="14" gives 14. Reading it
  // from the export keeps the test independent of which code the first tile has.
  const size_t at = tsx.find(marker) + marker.size();
  const std::string code = tsx.substr(at, tsx.find('"', at) - at);
  // A first cell of 10 turns "10," into "1,". Starting at the data tag leaves the same digits in
  // the map's attributes and properties alone.
  WriteWholeFile(e.dir + "/castle1.tmx", Replaced(tmx, "<data", FirstCell(tmx) + ",", "1,"));
  ToolRun run = RunAssetsTool({"import-tiled", e.dir + "/castle1.tmx", e.assets});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string before = ReadWholeFile(kSource + "/assets/maps/castle1.txt");
  const std::string after = ReadWholeFile(e.assets + "/maps/castle1.txt");
  // Both sides are cut at the length of the shipped file's first line, so a comment that was
  // shortened, changed or pushed down shows up as a difference.
  EXPECT_EQ(after.substr(0, before.find('\n')), before.substr(0, before.find('\n')))
      << "the opening comment stays";
  const std::string data = MakeScratchDir("edit-data");
  ToolRun built = RunAssetsTool({"build", e.assets, data});
  ASSERT_EQ(built.status, 0) << built.output;
  const std::string map = ReadWholeFile(data + "/maps/castle1.map");
  // Style, view, size, then cell (1, 1).
  size_t line = 0;
  // Each pass moves to the start of the next line; three passes skip the three header lines and
  // leave `line` at the first row of cells.
  for (int i = 0; i < 3; ++i) line = map.find('\n', line) + 1;
  EXPECT_EQ(map.substr(line, map.find(',', line) - line), code) << map.substr(0, 80);
}

// The exported shipped map, edited as a modder would, refused the same way.
TEST(TiledImport, RefusesWhatTheGameCannotTake) {
  // `edit` turns the exported map's text into the faulty one, and `message` is the start of what
  // must follow the file's path in the output.
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> edit;
    std::string message;
  };
  // Declared before the cases because one of them captures it by reference and uses it later,
  // inside the loop.
  const std::string layerEnd = "</layer>";
  // The first two numbers come from Tiled's numbering. With a firstgid of 1, gid 999 is tile ID
  // 998. 2147483649 is 2^31 + 1: the top bit is Tiled's flag for a horizontal flip, and the rest
  // is gid 1, a tile that would be valid without the flag.
  const Case cases[] = {
      {"an unknown tile",
       [](const std::string& t) { return Replaced(t, "<data", FirstCell(t) + ",", "999,"); },
       "cell x 0, y 0 (the game's column 1, row 1) holds tile ID 998, which is not in the game's "
       "tileset"},
      {"a flipped tile",
       [](const std::string& t) { return Replaced(t, "<data", FirstCell(t) + ",", "2147483649,"); },
       "cell x 0, y 0 (the game's column 1, row 1) holds a flipped or rotated tile"},
      {"an empty cell",
       [](const std::string& t) { return Replaced(t, "<data", FirstCell(t) + ",", "0,"); },
       "cell x 0, y 0 (the game's column 1, row 1) is empty"},
      {"32x32 tiles",
       [](const std::string& t) {
         // Relies on the export writing the two attributes side by side in this order; otherwise
         // Replaced reports the missing text.
         return Replaced(t, "<map", "tilewidth=\"16\" tileheight=\"16\"",
                         "tilewidth=\"32\" tileheight=\"32\"");
       },
       "the tile size is 32x32; the game's cells are 16x16"},
      {"61 columns",
       [](const std::string& t) {
         // The leading space keeps this from matching inside "tilewidth"; 8 is the length of the
         // text searched for. The expected message ends before the row count, which depends on the
         // shipped map.
         size_t at = t.find(" width=\"") + 8;
         return std::string(t).replace(at, t.find('"', at) - at, "61");
       },
       "the map is 61 columns by"},
      {"two tile layers",
       [&](const std::string& t) {
         // Copies the layer with its closing tag and puts the copy right behind it, so both layers
         // are complete and only their number is wrong.
         size_t start = t.find("<layer"), end = t.find(layerEnd) + layerEnd.size();
         return std::string(t).insert(end, "\n" + t.substr(start, end - start));
       },
       "the map has 2 tile layers; the game's maps have exactly one"},
      {"another tileset",
       [](const std::string& t) {
         // The loop below writes other.tsx, so the file can be found and read, and the refusal has
         // to come from the tileset's name.
         return Replaced(t, "<tileset", "glimmerbrand.tsx", "other.tsx");
       },
       "the map must use the game's one tileset, \"glimmerbrand\""},
      {"zlib-compressed data",
       [](const std::string& t) {
         size_t start = t.find("<data"), end = t.find("</data>") + 7;
         return std::string(t).replace(
             start, end - start, "<data encoding=\"base64\" compression=\"zlib\">eJw=</data>");
       },
       "the tile layer data is base64 compressed with zlib, which the tool cannot read"},
  };
  for (const Case& c : cases) {
    // Every case exports afresh, because the case before has overwritten town1.tmx and its edits
    // must not add up.
    Exported e = ExportShipped("refused");
    const std::string tsx = ReadWholeFile(e.dir + "/glimmerbrand.tsx");
    WriteWholeFile(e.dir + "/other.tsx",
                   Replaced(tsx, "<tileset", "name=\"glimmerbrand\"", "name=\"other\""));
    const std::string path = e.dir + "/town1.tmx";
    WriteWholeFile(path, c.edit(ReadWholeFile(path)));
    ToolRun run = RunAssetsTool({"import-tiled", path, e.assets});
    // Exactly 1 and not just a failure, so a tool that ends with some other status does not count
    // as having refused.
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.output.find(path + ": " + c.message), std::string::npos)
        << c.what << ": " << run.output;
    EXPECT_EQ(ReadWholeFile(e.assets + "/maps/town1.txt"),
              ReadWholeFile(kSource + "/assets/maps/town1.txt"))
        << c.what << ": a refused import leaves the source";
  }
}

// Four runs, each format with the tileset beside the map and inside it, must give the same source
// text. No town1.txt is written first here, so the import has to create it. This also shows that
// the default SmallMap is accepted, which the refusal cases depend on.
TEST(TiledImport, TheSmallMapImportsInBothFormats) {
  for (Format format : {Format::kTmx, Format::kTmj}) {
    for (bool embedded : {false, true}) {
      const std::string dir = MakeScratchDir("small-map"), assets = MakeScratchDir("small-assets");
      SmallMap m;
      m.embedded = embedded;
      ToolRun run = RunAssetsTool({"import-tiled", WriteSmallMap(dir, m, format), assets});
      ASSERT_EQ(run.status, 0) << run.output;
      const std::string source = ReadWholeFile(assets + "/maps/town1.txt");
      // Tiles 1, 2, 3 hold the codes 14, 1001, -99.
      EXPECT_NE(source.find("style 1\nview 0 -2\n"), std::string::npos) << source;
      // The source gives each code a character, then draws the grid with them: the cells 1 2 3 and
      // 3 2 1 become the rows ".,a" and "a,.".
      EXPECT_NE(source.find(". 14\n, 1001\na -99\ngrid\n.,a\na,.\n"), std::string::npos) << source;
    }
  }
}

// Every refusal, through both formats where the format can hold the fault: the import exits 1
// with one short line naming the file (the map, or the tileset file the fault is in) and the
// field or cell, and leaves the map source as it was.
TEST(TiledImport, RefusesWhatTheGameCannotTakeInBothFormats) {
  enum Formats { kBoth, kTmxOnly, kTmjOnly };
  struct Case {
    // In the initialisers the name inside std::move is the parameter, not the member. The defaults
    // let a case leave out the .tmj message when both formats report the same.
    Case(const char* what, Formats formats, std::function<void(SmallMap&)> edit,
         std::string tmxMessage, std::string tmjMessage = "", bool inTileset = false)
        : what(what),
          formats(formats),
          edit(std::move(edit)),
          tmxMessage(std::move(tmxMessage)),
          tmjMessage(std::move(tmjMessage)),
          inTileset(inTileset) {}
    const char* what;
    Formats formats;
    std::function<void(SmallMap&)> edit;
    // A case for .tmj only leaves the first message empty and must give the second; with both
    // empty the test would look for nothing more than the file's name.
    std::string tmxMessage, tmjMessage;  // tmjMessage empty: the same as the .tmx one
    bool inTileset;                      // the refusal names the tileset file
  };
  // Captured by reference in a case below, so it must outlive the list. The expected message
  // quotes its first 60 characters and an ellipsis.
  const std::string hugeCell(100000, '7');
  // cells[i] is x = i % 3, y = i / 3, so cells[4] is x 1, y 1, which the message also counts from
  // one as column 2, row 2. Several numbers would turn valid if cut to 32 bits: 4294967297 to gid
  // or style 1, 4294967299 to width 3, 4294967312 to tile size 16. 18446744073709551617 is 2^64 +
  // 1 and would become 1 even in 64 bits. A reader that narrows before it checks the range would
  // accept them.
  const Case cases[] = {
      {"an unknown tile", kBoth, [](SmallMap& m) { m.cells[0] = "999"; },
       "cell x 0, y 0 (the game's column 1, row 1) holds tile ID 998, which is not in the game's "
       "tileset"},
      // Tiled's tile ID is the gid less the tileset's firstgid: with firstgid 3 the three tiles
      // are gids 3..5, and gid 9 is tile ID 6.
      {"an unknown tile after a firstgid of 3", kBoth,
       [](SmallMap& m) {
         m.firstGid = "3";
         m.cells = {"3", "4", "5", "5", "4", "9"};
       },
       "cell x 2, y 1 (the game's column 3, row 2) holds tile ID 6, which is not in the game's "
       "tileset"},
      {"a gid before the game's tileset", kBoth,
       [](SmallMap& m) {
         m.firstGid = "3";
         m.cells = {"3", "4", "5", "5", "2", "3"};
       },
       "cell x 1, y 1 (the game's column 2, row 2) holds a tile of another tileset (gid 2); the "
       "game's tileset starts at gid 3"},
      {"a flipped tile", kBoth, [](SmallMap& m) { m.cells[4] = "2147483649"; },
       "cell x 1, y 1 (the game's column 2, row 2) holds a flipped or rotated tile"},
      {"an empty cell", kBoth, [](SmallMap& m) { m.cells[2] = "0"; },
       "cell x 2, y 0 (the game's column 3, row 1) is empty"},
      {"a negative gid", kBoth, [](SmallMap& m) { m.cells[0] = "-5"; },
       "cell x 0, y 0 (the game's column 1, row 1) is \"-5\"; it must be 0..4294967295",
       "cell x 0, y 0 (the game's column 1, row 1) is -5; it must be"},
      {"a gid of 2^32 + 1", kBoth, [](SmallMap& m) { m.cells[1] = "4294967297"; },
       "cell x 1, y 0 (the game's column 2, row 1) is \"4294967297\"; it must be 0..4294967295",
       "cell x 1, y 0 (the game's column 2, row 1) is 4294967297; it must be 0..4294967295"},
      {"a gid past every integer type", kBoth,
       [](SmallMap& m) { m.cells[1] = "18446744073709551617"; },
       "cell x 1, y 0 (the game's column 2, row 1) is \"18446744073709551617\"; it must be",
       // JSON has one number type: past 64 bits the library holds it as a double.
       "cell x 1, y 0 (the game's column 2, row 1) is 1.8446744073709552e+19, not a whole number"},
      {"a gid with a fraction", kBoth, [](SmallMap& m) { m.cells[0] = "1.5"; },
       "cell x 0, y 0 (the game's column 1, row 1) is \"1.5\", not a whole number",
       "cell x 0, y 0 (the game's column 1, row 1) is 1.5, not a whole number"},
      {"a float gid out of range", kTmjOnly, [](SmallMap& m) { m.cells[0] = "5e10"; }, "",
       "cell x 0, y 0 (the game's column 1, row 1) is 50000000000.0, not a whole number"},
      {"a gid of true", kTmjOnly, [](SmallMap& m) { m.cells[0] = "true"; }, "",
       "cell x 0, y 0 (the game's column 1, row 1) is true, not a whole number"},
      {"a gid that is text", kTmjOnly, [](SmallMap& m) { m.cells[5] = "\"x\""; }, "",
       "cell x 2, y 1 (the game's column 3, row 2) is \"x\", not a whole number"},
      {"a gid that is a number as text", kTmjOnly, [](SmallMap& m) { m.cells[5] = "\"2\""; }, "",
       "cell x 2, y 1 (the game's column 3, row 2) is \"2\", not a whole number"},
      {"a gid that is a list", kTmjOnly, [](SmallMap& m) { m.cells[0] = "[1]"; }, "",
       "cell x 0, y 0 (the game's column 1, row 1) is a list, not a whole number"},
      {"a gid past any double", kTmjOnly, [](SmallMap& m) { m.cells[0] = "1e400"; }, "",
       "not a JSON file the tool can read (a number too large for any type)"},
      {"a 100 KB cell, quoted short", kTmxOnly, [&](SmallMap& m) { m.cells[0] = hugeCell; },
       "cell x 0, y 0 (the game's column 1, row 1) is \"" + hugeCell.substr(0, 60) +
           "\u2026\"; it must be"},
      {"a tile code of 40000", kBoth, [](SmallMap& m) { m.code1 = "40000"; },
       "the code of tile 1 of the tileset is \"40000\"; it must be -32768..32767",
       "the code of tile 1 of the tileset is 40000; it must be -32768..32767", true},
      {"firstgid 0", kBoth, [](SmallMap& m) { m.firstGid = "0"; },
       "the tileset's firstgid is \"0\"; it must be 1..",
       "the tileset's firstgid is 0; it must be 1.."},
      {"firstgid true", kTmjOnly, [](SmallMap& m) { m.firstGid = "true"; }, "",
       "the tileset's firstgid is true, not a whole number"},
      {"a tileset source that is no text", kTmjOnly, [](SmallMap& m) { m.source = "5"; }, "",
       "the tileset's \"source\" is 5, not a file name"},
      {"a width of 2^32 + 3", kBoth, [](SmallMap& m) { m.width = "4294967299"; },
       "the map is 4294967299 columns by 2 rows; a map holds 1 to 60 of each"},
      {"a width past every integer type", kBoth,
       [](SmallMap& m) { m.width = "99999999999999999999"; },
       "the width is \"99999999999999999999\"; it must be 1..60",
       "the width is 1e+20, not a whole number"},
      {"a width of 3.0", kBoth, [](SmallMap& m) { m.width = "3.0"; },
       "the width is \"3.0\", not a whole number", "the width is 3.0, not a whole number"},
      {"a width that is text", kTmjOnly, [](SmallMap& m) { m.width = "\"3\""; }, "",
       "the width is \"3\", not a whole number"},
      {"61 columns", kBoth, [](SmallMap& m) { m.width = "61"; },
       "the map is 61 columns by 2 rows; a map holds 1 to 60 of each"},
      {"fewer cells than the map's", kBoth, [](SmallMap& m) { m.cells.pop_back(); },
       "the tile layer holds 5 cells, not the map's 6"},
      {"32x32 tiles", kBoth, [](SmallMap& m) { m.tileSize = "32"; },
       "the tile size is 32x32; the game's cells are 16x16"},
      {"a tile size of 2^32 + 16", kBoth, [](SmallMap& m) { m.tileSize = "4294967312"; },
       "the tile width is \"4294967312\"; it must be 0..",
       "the tile width is 4294967312; it must be"},
      {"an isometric map", kBoth, [](SmallMap& m) { m.orientation = "\"isometric\""; },
       "the map is \"isometric\"; the game's maps are orthogonal"},
      {"an infinite map", kBoth, [](SmallMap& m) { m.infinite = true; },
       "the map is infinite; the game's maps have a fixed size"},
      {"style 2", kBoth, [](SmallMap& m) { m.style = "2"; },
       "the map property \"style\" is 2; the game's styles are 0, 1 and 3"},
      {"a style of 2^32 + 1", kBoth, [](SmallMap& m) { m.style = "4294967297"; },
       "the map property \"style\" is \"4294967297\"; it must be 0..3",
       "the map property \"style\" is 4294967297; it must be 0..3"},
      {"a view past the grid", kBoth, [](SmallMap& m) { m.viewX = "41"; },
       "the map property \"viewX\" is \"41\"; it must be -8..40",
       "the map property \"viewX\" is 41; it must be -8..40"},
      {"two tile layers", kBoth, [](SmallMap& m) { m.moreLayers = {"tilelayer"}; },
       "the map has 2 tile layers; the game's maps have exactly one"},
      {"a layer group", kBoth, [](SmallMap& m) { m.moreLayers = {"group"}; },
       "layer groups are not taken; keep the one tile layer at the top level"},
      {"another tileset", kBoth, [](SmallMap& m) { m.tilesetName = "\"other\""; },
       "the map must use the game's one tileset, \"glimmerbrand\""},
      {"the tileset twice", kBoth, [](SmallMap& m) { m.tilesets = 2; },
       "the map must use the game's one tileset, \"glimmerbrand\", and no other"},
      {"the tileset 50,000 times", kBoth, [](SmallMap& m) { m.tilesets = 50000; },
       "the map must use the game's one tileset, \"glimmerbrand\", and no other"},
      {"zlib-compressed data", kBoth,
       [](SmallMap& m) {
         // Quoted, because the .tmj takes the tokens as they are; for the .tmx, Attr strips the
         // quotes.
         m.encoding = "\"base64\"";
         m.compression = "\"zlib\"";
       },
       "the tile layer data is base64 compressed with zlib, which the tool cannot read"},
      {"a DTD declaring an entity", kTmxOnly,
       [](SmallMap& m) {
         m.beforeRoot = "<!DOCTYPE map [<!ENTITY row \"1,2,3,\">]>\n";
         // Expanded, the entity would give 1,2,3,3,2,1, the default six cells, so this map would
         // import if the tool resolved entities. Only the refusal of the declaration can make the
         // case pass.
         m.cells = {"&row;3", "2", "1"};
       },
       "declares the entity \"row\" in a DTD"},
      {"a DTD with a processing instruction and a comment", kTmxOnly,
       [](SmallMap& m) {
         // The cells stay as they are and never use the entity: declaring it is enough, and the
         // instruction and the comment before it must not hide it.
         m.beforeRoot = "<!DOCTYPE map [<?tiled pi?><!-- note --><!ENTITY row \"1,2,3,\">]>\n";
       },
       "declares the entity \"row\" in a DTD"},
      {"a DTD alone", kTmxOnly,
       [](SmallMap& m) { m.beforeRoot = "<!DOCTYPE map SYSTEM \"map.dtd\">\n"; },
       "holds a DTD (<!DOCTYPE ...>)"},
      {"an undeclared entity", kTmxOnly,
       [](SmallMap& m) {
         m.cells = {"&row;3", "2", "1"};
       },
       "not a well-formed XML file (line 10: Entity 'row' not defined)"},
      {"100,000 nested layer groups", kTmxOnly,
       [](SmallMap& m) {
         std::string groups;
         for (int i = 0; i < 100000; ++i) groups += "<group>";
         for (int i = 0; i < 100000; ++i) groups += "</group>";
         // Pasted between "<" and ` name="more"/>`, this gives a closed objectgroup, the nested
         // groups and a closed imagelayer. The XML is well formed, so the depth is its only fault.
         m.moreLayers = {"objectgroup><properties/></objectgroup>" + groups + "<imagelayer"};
       },
       "nests elements more than 64 deep"},
      {"a 10 KB tag name, quoted short", kTmxOnly,
       [&](SmallMap& m) { m.moreLayers = {"a></" + std::string(10000, 'b')}; },
       "not a well-formed XML file (line 12: Opening and ending tag mismatch: a line 12 and bbb"},
      {"a tileset source longer than any path", kBoth,
       [](SmallMap& m) { m.source = "\"" + std::string(5000, 'x') + ".tsx\""; },
       "the tileset's \"source\" is 5004 bytes long, longer than any file name"},
      {"a property value nested 100,000 deep", kTmjOnly,
       [](SmallMap& m) { m.viewY = Nested(100000); }, "",
       "nests lists and objects more than 64 deep"},
      {"a cell nested 100,000 deep", kTmjOnly, [](SmallMap& m) { m.cells[0] = Nested(100000); }, "",
       "nests lists and objects more than 64 deep"},
      {"a tileset source nested 100,000 deep", kTmjOnly,
       [](SmallMap& m) { m.source = Nested(100000); }, "",
       "nests lists and objects more than 64 deep"},
  };
  const std::string sourceBefore = ReadWholeFile(kSource + "/assets/maps/town1.txt");
  for (const Case& c : cases) {
    for (Format format : {Format::kTmx, Format::kTmj}) {
      // A case limited to one format is skipped for the other, where its message may be empty or
      // the format cannot express the fault.
      if ((c.formats == kTmxOnly && format == Format::kTmj) ||
          (c.formats == kTmjOnly && format == Format::kTmx)) {
        continue;
      }
      const bool xml = format == Format::kTmx;
      const std::string where = std::string(c.what) + (xml ? " (.tmx)" : " (.tmj)");
      const std::string dir = MakeScratchDir("refused"), assets = MakeScratchDir("refused-assets");
      // Puts the shipped source in place first, so that there is something a refused import could
      // damage; it is compared again at the end.
      WriteFiles(assets, {{"maps/town1.txt", sourceBefore}});
      SmallMap m;
      c.edit(m);
      const std::string path = WriteSmallMap(dir, m, format);
      // A fault in the tileset must be reported against the tileset's own file, even though the
      // command names the map.
      const std::string named =
          c.inTileset ? dir + (xml ? "/glimmerbrand.tsx" : "/glimmerbrand.tsj") : path;
      const std::string& message = xml || c.tmjMessage.empty() ? c.tmxMessage : c.tmjMessage;
      ToolRun run = RunAssetsTool({"import-tiled", path, assets});
      EXPECT_EQ(run.status, 1) << where << ": " << run.output.substr(0, 300);
      EXPECT_NE(run.output.find(named + ": " + message), std::string::npos)
          << where << ": " << run.output.substr(0, 300);
      // The first line break must be the last character, so the whole output is a single finished
      // line.
      EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << where << ": one line";
      // The limit covers the file's path too. It is what holds the tool to quoting briefly in the
      // cases with a 100,000-character cell or a 10,000-character tag name.
      EXPECT_LT(run.output.size(), 400u) << where << ": a short line";
      EXPECT_EQ(ReadWholeFile(assets + "/maps/town1.txt"), sourceBefore)
          << where << ": a refused import leaves the source";
    }
  }
}

// A file past the bound is refused before it is parsed, in both formats.
TEST(TiledImport, RefusesAMapFilePastFourMiB) {
  for (Format format : {Format::kTmx, Format::kTmj}) {
    const std::string dir = MakeScratchDir("big-map"), assets = MakeScratchDir("big-assets");
    SmallMap m;
    std::string text = format == Format::kTmx ? Tmx(m) : Tmj(m);
    // Pads to 4194305 bytes, one more than 4 MiB. The subtraction is unsigned, so the map's text
    // must be shorter than that.
    text += std::string((4u << 20) + 1 - text.size(), ' ');  // blanks after the root are allowed
    // Called for the tileset file and the path; the small map it writes is replaced at once by the
    // padded text. Without the tileset file the second import could not succeed.
    const std::string path = WriteSmallMap(dir, m, format);
    WriteWholeFile(path, text);
    ToolRun run = RunAssetsTool({"import-tiled", path, assets});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(path + ": is larger than 4 MiB"), std::string::npos) << run.output;
    // Dropping one blank leaves 4194304 bytes of the same map, so the two runs differ by a single
    // byte and pin the limit from both sides.
    text.pop_back();  // exactly at the bound: read, and taken
    WriteWholeFile(path, text);
    run = RunAssetsTool({"import-tiled", path, assets});
    EXPECT_EQ(run.status, 0) << run.output;
  }
}
