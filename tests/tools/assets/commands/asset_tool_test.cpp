// The asset tool against the real sources and against small fixtures: data/ and the generated
// character tables are what the sources make, bad sources are refused with file and line, and
// pictures survive a trip out to PNG and back.
#include <sys/stat.h>

#include <filesystem>

#include "support/test_pictures.h"
#include "support/test_support.h"
#include "tools/assets/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

// The root of the source tree, set by the build. Tests append /assets to it, or pass it alone as
// the tool's working directory.
const std::string kSource = GLIMMER_SOURCE_DIR;

// A 3x2 pointer: transparent corners around two moss colours and a default colour.
const char* const kSmallPoint =
    "legend\n. 0\na moss.1\nb moss.2 # the bright tip\nc 15\n"
    "pixels\n.ab\ncb.\n";

}  // namespace

// check exits with 0 and prints nothing only when every file it would build already has the same
// bytes, so the empty output is tested as well as the status.
TEST(AssetTool, DataIsWhatTheSourcesBuild) {
  ToolRun run = RunAssetsTool({"check", kSource + "/assets", GLIMMER_DATA_DIR});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
}

TEST(AssetTool, RomFontTablesAreWhatTheGlyphGridsGenerate) {
  // The table is generated into a scratch directory and compared with the checked-in file byte for
  // byte, so a run of the test leaves the source tree as it was.
  std::string out = MakeScratchDir("romfont") + "/rom_font_data.cpp";
  ToolRun run = RunAssetsTool({"romfont", kSource + "/assets/fonts", out});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(kSource + "/src/platform/rom_font_data.cpp"))
      << "regenerate with: glimmerbrand-assets romfont assets/fonts src/platform/rom_font_data.cpp";
}

TEST(AssetTool, BuildWritesExactBytesAndThenFindsNothingToChange) {
  std::string assets = MakeScratchDir("assets-small"), data = MakeScratchDir("data-small");
  WriteFiles(assets, {{"palette.txt", kSmallPalette}, {"tiles/point.txt", kSmallPoint}});
  ToolRun first = RunAssetsTool({"build", assets, data});
  ASSERT_EQ(first.status, 0) << first.output;

  // Header 0xFD, segment 0, offset 0, length 10; width field 3*8, height 2, the pixels.
  const std::string point = ReadWholeFile(data + "/tiles/point.mdt");
  // The explicit 17 keeps the zero bytes, since a plain literal would end at the first one. Length
  // 10 is 4 bytes of width and height plus 6 pixels. The rows .ab and cb. become 0, 0x21, 0x22 and
  // 0x0F, 0x22, 0: moss.1 is entry 33 and moss.2 entry 34.
  const std::string expected("\xFD\0\0\0\0\x0A\0\x18\0\x02\0\0\x21\x22\x0F\x22\0", 17);
  EXPECT_EQ(point, expected);
  const std::string palette = ReadWholeFile(data + "/nmedia.pal");
  // 7 header bytes, then 256 entries of 4 bytes each, so entry 15 starts at 7 + 60 = 67. The size
  // is asserted because substr throws when it starts past the end. A colour part runs to 63
  // (0x3F), which is why white is not 0xFF here.
  ASSERT_EQ(palette.size(), 7u + 1024u);
  EXPECT_EQ(palette.substr(7 + 4 * 15, 4), std::string("\x3F\x3F\x3F\0", 4));  // default white
  EXPECT_EQ(palette.substr(7 + 4 * 34, 4), std::string("\x3F\x00\x07\0", 4));  // moss.2
  EXPECT_EQ(palette.substr(7 + 4 * 35, 4), std::string(4, '\0'));              // never given

  // Same sources, same data directory: a clean result shows that the build wrote exactly what
  // check works out again.
  ToolRun again = RunAssetsTool({"check", assets, data});
  EXPECT_EQ(again.status, 0) << again.output;
  // Damages one of the two built files. check must then name that file alone, not the palette that
  // still matches, and say so with status 1.
  WriteFiles(data, {{"tiles/point.mdt", "stale"}});
  ToolRun stale = RunAssetsTool({"check", assets, data});
  EXPECT_EQ(stale.status, 1);
  EXPECT_EQ(stale.output, "would change tiles/point.mdt\n");
}

TEST(AssetTool, RefusesBadSourcesNamingFileAndLine) {
  struct Case {
    const char* file;
    std::string text;
    const char* message;  // expected in the tool's output
  };
  // Ends the king's talk and adds a valid advisor section, so that the king's row before it is the
  // one fault in the dialogue.
  const std::string talkEnd = "@\n[advisor]\nYes.*\n@\n";
  const Case cases[] = {
      {"tiles/point.txt", "legend\n. 0\npixels\n.x\n",
       "tiles/point.txt:4: unknown legend character 'x'"},
      {"tiles/point.txt", "legend\n. 0\npixels\n.\x1b\n",
       "tiles/point.txt:4: unknown legend character '\\x1B'"},
      {"tiles/point.txt", "legend\n. 0\npixels\n...\n..\n",
       "tiles/point.txt:5: row is 2 characters"},
      {"tiles/grass1.txt", "legend\n. 0\npixels\n..\n", "grass1.mdt must be 16x16 pixels, not 2x1"},
      {"tiles/point.txt", "legend\na moss.9\npixels\na\n",
       "tiles/point.txt:2: \"moss.9\" names no palette entry"},
      {"tiles/nothing.txt", "legend\n. 0\npixels\n.\n",
       "nothing.mdt is not one of the game's 56 pictures"},
      {"palette.txt", "default 0 31\nentry 7 1,2,3\n",
       "palette.txt:2: palette entry 7 is given twice"},
      {"palette.txt", "default 0 15\n", "palette entry 17 differs from the default palette"},
      {"palette.txt", "default 0 31\nramp x 40 1,2,64\n", "palette.txt:2: colour must be r,g,b"},
      {"maps/town1.txt", "style 2\nview 0 0\nlegend\n. 1\ngrid\n.\n",
       "maps/town1.txt:1: the style must be 0, 1 or 3"},
      {"maps/town1.txt", "style 0\nview 0 0\nlegend\n. 1\ngrid\n..\n.\n",
       "maps/town1.txt:7: row is 1 characters"},
      {"dialogue.txt", "[king]\n" + std::string(53, 'a') + "*\n" + talkEnd,
       "dialogue.txt:2: row is 53 characters"},
      {"dialogue.txt", "[king]\nSay \"hello\".*\n" + talkEnd,
       "dialogue.txt:2: a talk cannot hold '\"'"},
      {"dialogue.txt", "[king]\nNo marker\n" + talkEnd, "dialogue.txt:2: a row ends with '*'"},
      {"dialogue.txt", "[advisor]\nx*\n@\n",
       "dialogue.txt:1: expected the sections [king] and then [advisor]"},
      {"fonts/game6x8.txt", "char 1 x\n......\n",
       "fonts/game6x8.txt:1: char 1 has only 1 of 8 rows"},
  };
  for (const Case& c : cases) {
    // Fresh directories for each case: a palette left by an earlier one would spoil the check
    // below that nothing was written.
    std::string assets = MakeScratchDir("assets-bad"), data = MakeScratchDir("data-bad");
    // The good palette goes in first and the case's file second. A case about palette.txt
    // therefore replaces the good one, and the others have a palette that their colour names can
    // refer to.
    WriteFiles(assets, {{"palette.txt", kSmallPalette}});
    WriteFiles(assets, {{c.file, c.text}});
    ToolRun run = RunAssetsTool({"build", assets, data});
    EXPECT_NE(run.status, 0) << c.file << ": " << c.text;
    EXPECT_NE(run.output.find(c.message), std::string::npos)
        << "expected \"" << c.message << "\" in: " << run.output;
    // The source with the byte 0x1B must be reported with the escape spelled out, as a raw one
    // could change how a terminal shows the message.
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "a control byte shown raw";
    EXPECT_FALSE(fs::exists(data + "/nmedia.pal")) << "a refused build writes nothing";
  }
}

// A source that is a FIFO or a directory is refused by name; neither hangs nor reads as empty.
TEST(AssetTool, RefusesASourceThatIsNoRegularFile) {
  // Opening a FIFO to read waits for a writer, and none comes here, so the tool has to look at the
  // kind of file before it opens it. A directory can be opened on some systems and then gives no
  // bytes, which would pass for an empty source.
  struct Case {
    const char* file;     // below the assets directory
    bool fifo;            // else a directory
    const char* command;  // run with the assets and data directories; the file is its input
  };
  const Case cases[] = {{"palette.txt", true, "build"},      {"palette.txt", false, "build"},
                        {"dialogue.txt", true, "build"},     {"dialogue.txt", false, "build"},
                        {"in.png", true, "import-picture"},  {"in.png", false, "import-picture"},
                        {"town1.tmx", true, "import-tiled"}, {"town1.tmx", false, "import-tiled"}};
  for (const Case& c : cases) {
    std::string assets = MakeScratchDir("assets-special"), data = MakeScratchDir("data-special");
    // The palette is left out when it is the special file itself: mkfifo fails on a name that is
    // already taken.
    if (std::string(c.file) != "palette.txt") {
      WriteFiles(assets, {{"palette.txt", kSmallPalette}});
    }
    std::string path = assets + "/" + c.file;
    if (c.fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    } else {
      fs::create_directory(path);
    }
    const std::string command = c.command;
    // build finds the special file by its usual name inside the assets directory, while the two
    // imports are given its path as an argument.
    const std::vector<std::string> arguments =
        command == "build" ? std::vector<std::string>{"build", assets, data}
        : command == "import-picture"
            ? std::vector<std::string>{"import-picture", path, "grass1", assets, data}
            : std::vector<std::string>{"import-tiled", path, assets};
    ToolRun run = RunAssetsTool(arguments);
    EXPECT_EQ(run.status, 1) << c.file << (c.fifo ? " (FIFO): " : " (directory): ") << run.output;
    // The whole output is compared, so a second complaint about the same file would fail the test
    // too.
    EXPECT_EQ(run.output, "glimmerbrand-assets: " + path + ": not a regular file\n");
  }
}

TEST(AssetTool, PictureSurvivesExportAndImport) {
  std::string assets = MakeScratchDir("assets-trip"), data = MakeScratchDir("data-trip");
  WriteFiles(assets, {{"palette.txt", kSmallPalette}, {"tiles/point.txt", kSmallPoint}});
  ASSERT_EQ(RunAssetsTool({"build", assets, data}).status, 0);
  std::string png = MakeScratchDir("png-trip") + "/point.png";
  // At scale 1 a picture pixel is one PNG pixel, which lets the test look up cells by their place
  // in the grid.
  ToolRun exported = RunAssetsTool({"export-picture", data, "point.mdt", png, "--scale", "1"});
  ASSERT_EQ(exported.status, 0) << exported.output;
  RgbImage shown = ReadPng(png);
  // Stops here if the PNG could not be read: the result would then be empty, and At does not check
  // its bounds. Pixel (0, 1) below is the c that starts the second row.
  ASSERT_EQ(shown.width, 3);
  EXPECT_EQ(shown.At(0, 1), 0xFFFFFFu) << "default 15, white";

  std::string built = ReadWholeFile(data + "/tiles/point.mdt");
  // With the built picture gone, the file compared below can only come from the import.
  fs::remove(data + "/tiles/point.mdt");
  std::string imported = MakeScratchDir("assets-imported");
  WriteFiles(imported, {{"palette.txt", kSmallPalette}});
  ToolRun back = RunAssetsTool({"import-picture", png, "point", imported, data});
  ASSERT_EQ(back.status, 0) << back.output;
  // Equal bytes mean that indices survive, not just colours: the two transparent corners must come
  // back as 0 and not as another entry that is black, such as the unset 35.
  EXPECT_EQ(ReadWholeFile(data + "/tiles/point.mdt"), built);
  // The written source names the ramp colours and rebuilds to the same bytes.
  EXPECT_NE(ReadWholeFile(imported + "/tiles/point.txt").find("moss.2"), std::string::npos);
  EXPECT_EQ(RunAssetsTool({"check", imported, data}).status, 0);
}

TEST(AssetTool, ImportRefusesAColourOutsideThePalette) {
  std::string assets = MakeScratchDir("assets-foreign"), data = MakeScratchDir("data-foreign");
  WriteFiles(assets, {{"palette.txt", kSmallPalette}});
  // Puts nmedia.pal in the data directory, the palette the import compares colours with and names
  // in its refusal.
  ASSERT_EQ(RunAssetsTool({"build", assets, data}).status, 0);
  // Two pixels: default white, then a colour no palette entry has.
  std::string png = MakeScratchDir("png-foreign") + "/point.png";
  WriteTestPng(png, {0, 2, 1, {0xFFFFFF, 0x123456}, {}});
  ToolRun run = RunAssetsTool({"import-picture", png, "point", assets, data});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("1 pixel has a colour that no entry of nmedia.pal has: (1, 0) #123456"),
            std::string::npos)
      << run.output;
  // One bad pixel refuses the whole import, so no source is left behind for the part that did
  // match.
  EXPECT_FALSE(fs::exists(assets + "/tiles/point.txt"));
}

TEST(AssetTool, ExportAllDrawsEveryShippedFileFromARelativeDataDirectory) {
  std::string out = MakeScratchDir("export-all");
  // The tool runs from the source tree so that "data" is a relative name.
  const ToolRun run = RunAssetsTool({"export-all", "data", out}, kSource);
  ASSERT_EQ(run.status, 0) << run.output;
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(out + "/tiles"))
    pictures += entry.path().extension() == ".png";
  EXPECT_EQ(pictures, 56);
  RgbImage palette = ReadPng(out + "/palette.png");
  // The palette picture has 16 entries to a row, each 16 pixels wide. Adding 8 lands in the middle
  // of a square: entry 15 is read at (248, 8), entry 1 at (24, 8). The width is asserted first
  // because At does not check its bounds.
  ASSERT_EQ(palette.width, 256);
  EXPECT_EQ(palette.At(15 * 16 + 8, 8), 0xFFFFFFu) << "entry 15 is the default white";
  EXPECT_EQ(palette.At(1 * 16 + 8, 8), 0x0000AAu) << "entry 1 is the default blue";
  for (const char* map : {"gwendor", "castle1", "castle2", "town1"}) {
    RgbImage shown = ReadPng(out + "/maps/" + map + ".png");
    // A map is 70 cells each way at 16 pixels a cell, so 1120 pixels.
    EXPECT_EQ(shown.width, 70 * 16) << map;
    EXPECT_EQ(shown.height, 70 * 16) << map;
  }
  EXPECT_TRUE(fs::exists(out + "/font.png"));
}

// Rules across the maps, checked before a build writes anything: small maps over the shipped
// pictures, with no other map in the data directory.
TEST(AssetTool, BuildRefusesStrandingMapsNamingFileAndCell) {
  // A map of `columns` x `rows` open cells (code 1) with `key` at (1, 1) standing for `code`.
  auto map = [](int columns, int rows, const std::string& at11) {
    std::string text = "style 0\nview 0 0\nlegend\n. 1\n~ -2\nK 1003\nk 1001\nU 400\ngrid\n";
    for (int row = 1; row <= rows; ++row) {
      std::string line(static_cast<size_t>(columns), '.');
      // Overwrites as many cells as the text has and keeps the row's width, so "Uk" fills (1, 1)
      // and (2, 1). The text must not be longer than a row, or that row would grow wider than the
      // rest.
      if (row == 1) line.replace(0, at11.size(), at11);
      text += line + "\n";
    }
    return text;
  };
  std::string sea = map(12, 8, "");
  // The 5 skips "grid" and its line end. A row takes 13 characters, 12 cells and a line end, so 5
  // rows down and 9 along is column 10 of row 6, counting from 1.
  sea[sea.find("grid\n") + 5 + 13 * 5 + 9] = '~';  // cell (10, 6), under the hero
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> maps;
    const char* missingPicture;  // removed from the data directory, or ""
    std::string message;         // expected after the map file's path; "" when it builds
  };
  // Warp 400 lands on (12, 12). A castle2 of 12x8 has no such cell, so it reads as code 0 and is
  // refused; one of 14x14 has open ground there. The last case uses the larger map to show that a
  // sound warp and the king's code 1001 pass.
  const Case cases[] = {
      {"the start in the sea",
       {{"gwendor", sea}},
       "",
       "gwendor.txt: the start view, where the game begins, puts the hero on cell (10, 6), code "
       "-2, which cannot be entered"},
      {"a warp arriving off the stored map",
       {{"castle1", map(12, 8, "U")}, {"castle2", map(12, 8, "")}},
       "",
       "castle2.txt: warp 400 from castle1 cell (1, 1) puts the hero on cell (12, 12), code 0, "
       "which cannot be entered"},
      {"a character without a picture",
       {{"gwendor", map(12, 8, "K")}},
       "",
       "gwendor.txt: cell (1, 1) holds the character code 1003, which shows no picture"},
      {"a warp whose picture is gone",
       {{"castle1", map(12, 8, "U")}, {"castle2", map(14, 14, "")}},
       "sup1.mdt",
       "castle1.txt: cell (1, 1) holds the warp code 400, whose picture sup1.mdt is neither a "
       "source in"},
      {"the king, and a warp arriving on open ground",
       {{"castle1", map(12, 8, "Uk")}, {"castle2", map(14, 14, "")}},
       "",
       ""},
  };
  for (const Case& c : cases) {
    std::string assets = MakeScratchDir("assets-rules"), data = MakeScratchDir("data-rules");
    // Only the pictures are copied, not the shipped maps. Those would take part in the rules
    // across maps, and the check that no maps directory was made could not hold.
    fs::copy(std::string(GLIMMER_DATA_DIR) + "/tiles", data + "/tiles");
    if (*c.missingPicture) fs::remove(data + "/tiles/" + c.missingPicture);
    for (const auto& [name, text] : c.maps) WriteFiles(assets, {{"maps/" + name + ".txt", text}});
    ToolRun run = RunAssetsTool({"build", assets, data});
    // An empty message marks a case that must build, so the checks for a refusal are skipped.
    if (c.message.empty()) {
      EXPECT_EQ(run.status, 0) << c.what << ": " << run.output;
      continue;
    }
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.output.find(assets + "/maps/" + c.message), std::string::npos)
        << c.what << ": " << run.output;
    EXPECT_FALSE(fs::exists(data + "/maps")) << c.what << ": a refused build writes nothing";
  }
}

// export-icon draws the install's icons: the game's pictures at each size, and a size or data
// directory it cannot draw refused with the reason.
TEST(AssetTool, ExportIconWritesTheIconAtItsSizeAndRefusesWhatItCannotDraw) {
  const std::string data = MakeScratchDir("icon-data"), out = MakeScratchDir("icon-out");
  // The palette and these two pictures are all the data the icon gets, so an icon that came to
  // need another file would fail here.
  for (const char* name : {"nmedia.pal", "tiles/yf1.mdt", "tiles/grass1.mdt"}) {
    fs::create_directories((fs::path(data) / name).parent_path());
    fs::copy_file(fs::path(GLIMMER_DATA_DIR) / name, fs::path(data) / name);
  }
  for (int size : {16, 48}) {
    const std::string png = out + "/icon-" + std::to_string(size) + ".png";
    ToolRun run = RunAssetsTool({"export-icon", data, std::to_string(size), png});
    ASSERT_EQ(run.status, 0) << run.output;
    RgbImage icon = ReadPng(png);
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
  }
  struct Case {
    std::string dataDir, size, message;
  };
  // 15 and 2048 lie outside the range, and "64px" must not be read as 64. The last case has a
  // valid size but passes the output directory as data; it holds no palette or pictures, so the
  // refusal comes from the drawing.
  const Case refused[] = {
      {data, "15", "the icon's SIZE must be a number of pixels from 16 to 1024"},
      {data, "2048", "from 16 to 1024, not \"2048\""},
      {data, "64px", "not \"64px\""},
      {out, "64", out + ": cannot draw the icon"},
  };
  for (const Case& c : refused) {
    ToolRun run = RunAssetsTool({"export-icon", c.dataDir, c.size, out + "/x.png"});
    EXPECT_EQ(run.status, 1) << c.dataDir << " " << c.size;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // All cases share this output name, so a file written by any refused run shows up here.
    EXPECT_FALSE(fs::exists(out + "/x.png"));
  }
}
