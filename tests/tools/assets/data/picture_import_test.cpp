// Pictures to and from paint programs: what export-picture and export-palette write, every PNG
// kind import-picture takes or refuses, and the source and data written both or not at all.
#include <png.h>
#include <zlib.h>

#include <filesystem>

#include "platform/display_types.h"
#include "platform/kit/screen_colour.h"
#include "support/test_pictures.h"
#include "support/test_support.h"
#include "tools/assets/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

// Drives the asset tool through import-picture, export-picture and export-palette and judges it by
// exit status, message text and the bytes it leaves. Except for the round trip, the tests start
// from SmallWorkspace, which builds a data folder around one 3x2 picture. The import tests then
// write a PNG with WriteTestPng, import it and compare the outcome with expected bytes or a
// message. That picture exists here as source text, as ARGB pixels and as data bytes, so a change
// to one form must be carried into the others. The round trip works on copies of the shipped
// assets and data, with the originals as the yardstick.
const std::string kSource = GLIMMER_SOURCE_DIR;

// The file comment, the note after moss.2 and the choice of letters are there to be preserved: a
// later test expects them back unchanged after an import.
const char* const kSmallPoint =
    "# the pointer, small\nlegend\n. 0\na moss.1\nb moss.2 # the bright tip\nc 15\n"
    "pixels\n.ab\ncb.\n";
// Colours as 0xRRGGBB without alpha; tests OR an alpha byte on top. In the built data moss.1 is
// index 33, moss.2 is 34 and white is 15.
constexpr uint32_t kMoss1 = 0x285179, kMoss2 = 0xFF001C, kWhite = 0xFFFFFF;

// Folders and file path for one run of the tool; `png` is where a test will write its picture, and
// no file is put there by SmallWorkspace.
struct Workspace {
  std::string assets, data, png;
};

// Writes the palette and the point source, then builds them, so tiles/point.mdt already exists in
// `data` when a test begins. The checks here are EXPECT, since ASSERT cannot be used in a function
// that returns a value; a failed build is reported and the caller still goes on.
Workspace SmallWorkspace(const char* tag) {
  Workspace w{MakeScratchDir(std::string(tag) + "-assets"),
              MakeScratchDir(std::string(tag) + "-data"),
              MakeScratchDir(std::string(tag) + "-png") + "/in.png"};
  WriteFiles(w.assets, {{"palette.txt", kSmallPalette}, {"tiles/point.txt", kSmallPoint}});
  ToolRun built = RunAssetsTool({"build", w.assets, w.data});
  EXPECT_EQ(built.status, 0) << built.output;
  return w;
}

// The point picture's 3x2 pixels enlarged `scale` times.
std::vector<uint32_t> Enlarged(const std::vector<uint32_t>& pixels, int scale) {
  std::vector<uint32_t> out;
  for (int y = 0; y < 2 * scale; ++y) {
    // Integer division maps each output pixel back to its source cell: at scale 8, x 8 to 15 all
    // read column 1. The 3 is the width of the point picture, so other sizes do not fit here.
    for (int x = 0; x < 3 * scale; ++x) out.push_back(pixels[(y / scale) * 3 + x / scale]);
  }
  return out;
}

// The palette of a data directory as a paint program holds it, entry 0 transparent.
std::vector<uint32_t> GamePaletteArgb(const std::string& dataDir) {
  const std::string bytes = ReadWholeFile(dataDir + "/nmedia.pal");
  std::vector<uint32_t> palette;
  // Entries start at byte 7 and take four bytes, of which the first three are red, green and blue.
  // The bound needs all four to be present, so a cut-off last entry is dropped, and no more than
  // 256 are taken.
  for (size_t at = 7; at + 3 < bytes.size() && palette.size() < 256; at += 4) {
    palette.push_back(
        PackArgb(Rgb{uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2])}));
  }
  // at() throws if the file gave no entries, where [] would write outside the vector.
  palette.at(0) = 0;
  return palette;
}

// The expected data file of the point picture: 11 bytes, then one palette index per pixel, row by
// row: 0, 33, 34 and 15, 34, 0. The length 17 is passed because the bytes contain zeros; from the
// literal alone the string would end after its first byte.
const std::string kBuiltPoint("\xFD\0\0\0\0\x0A\0\x18\0\x02\0\0\x21\x22\x0F\x22\0", 17);

}  // namespace

TEST(PictureImport, TakesWhatPaintProgramsWrite) {
  constexpr uint32_t kOpaque = 0xFF000000;
  // The two clear pixels differ on purpose: the last carries the colour 0x123456 under alpha 0,
  // and must still become index 0.
  const std::vector<uint32_t> rgba = {
      0, kOpaque | kMoss1, kOpaque | kMoss2, kOpaque | kWhite, kOpaque | kMoss2, 0x00123456};
  struct Case {
    const char* what;
    TestPng png;
    std::string mdt;  // the expected data file
  };
  // The point's colours in another order: the indices 2, 3, 0, 1, 0, 2 stand for clear, moss.1,
  // moss.2, white, moss.2 and clear, so only matching by colour gives 0, 33, 34, 15, 34, 0.
  std::vector<uint32_t> foreign = {0xFF000000 | kMoss2, 0xFF000000 | kWhite, 0x00000000,
                                   0xFF000000 | kMoss1};
  std::vector<uint32_t> black200 = GamePaletteArgb(SmallWorkspace("palette").data);
  std::string withBlack200 = kBuiltPoint;
  // Offset 14 is the fourth cell, 11 + 3, which holds white (15) in the built picture.
  withBlack200[14] = '\xC8';  // index 200 (black) kept as it stands
  const Case cases[] = {
      {"RGBA, a clear pixel of any colour is 0", {1, 3, 2, rgba, {}}, kBuiltPoint},
      {"RGBA enlarged 8 times", {1, 24, 16, Enlarged(rgba, 8), {}}, kBuiltPoint},
      {"indexed in a foreign order, colours matched, tRNS clear is 0",
       {2, 3, 2, {2, 3, 0, 1, 0, 2}, foreign},
       kBuiltPoint},
      {"indexed in the game palette, indices kept",
       {2, 3, 2, {0, 33, 34, 200, 34, 0}, black200},
       withBlack200},
  };
  for (const Case& c : cases) {
    Workspace w = SmallWorkspace("paint");
    WriteTestPng(w.png, c.png);
    // The build has already written this file, with the same bytes most cases expect. Removing it
    // makes sure that what is compared below came from the import.
    fs::remove(w.data + "/tiles/point.mdt");
    ToolRun run = RunAssetsTool({"import-picture", w.png, "point", w.assets, w.data});
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.output;
    EXPECT_EQ(ReadWholeFile(w.data + "/tiles/point.mdt"), c.mdt) << c.what;
  }
}

TEST(PictureImport, RefusesWhatIsNotAPictureOfTheGame) {
  constexpr uint32_t kOpaque = 0xFF000000;
  std::vector<uint32_t> grass(16 * 16, kOpaque | kWhite);
  std::vector<uint32_t> blotched(32 * 32, kOpaque | kWhite);
  // Pixels are stored row by row, so y * width + x places this one at (7, 5). Its 2x2 block spans
  // x 6 to 7 and y 4 to 5, and the other three pixels in it stay white.
  blotched[5 * 32 + 7] = kOpaque | kMoss1;
  std::vector<uint32_t> foreignColour(16 * 16, kOpaque | kWhite);
  foreignColour[3 * 16 + 2] = kOpaque | 0xF00010;
  std::vector<uint32_t> pastPalette(16 * 16, 1);
  pastPalette[16 + 4] = 9;
  std::vector<uint32_t> manyForeign(16 * 16, kOpaque | kWhite);
  // Nine pixels from (0, 2) to (8, 2), more than the five a message lists, so that it must end in
  // "and 4 more".
  std::fill_n(manyForeign.begin() + 2 * 16, 9, kOpaque | 0xF00010);
  std::vector<uint32_t> twoBlotches = blotched;
  twoBlotches[31 * 32 + 30] = kOpaque | kMoss1;
  std::vector<uint32_t> softIndexed(16 * 16, 0);
  softIndexed[9 * 16 + 3] = 1;
  struct Case {
    const char* what;
    TestPng png;
    std::string message;
  };
  // Each picture has one kind of fault, and the positions in its message follow from the vectors
  // above: 3 * 16 + 2 is reported as (2, 3), column first. Rows with one bad pixel and rows with
  // several pin both the singular and the plural wording. A message ending in a line break also
  // pins that nothing follows it on that line.
  const Case cases[] = {
      {"a colour outside the palette",
       {0, 16, 16, foreignColour, {}},
       "1 pixel has a colour that no entry of nmedia.pal has: (2, 3) #F00010, the nearest entry 34 "
       "(#FF001C)\n"},
      {"an index past the PNG's palette",
       {2, 16, 16, pastPalette, {0, kOpaque | kWhite}},
       "1 pixel has an index past the PNG's own palette of 2 entries: (4, 1) index 9\n"},
      {"a block of an enlarged picture in two colours",
       {1, 32, 32, blotched, {}},
       "1 pixel differs from the rest of its 2x2 block: (7, 5); a picture 2 times enlarged has "
       "blocks of one colour\n"},
      {"many colours outside the palette: the count and the first five",
       {0, 16, 16, manyForeign, {}},
       "9 pixels have colours that no entry of nmedia.pal has: (0, 2) #F00010, the nearest entry "
       "34 (#FF001C); (1, 2) #F00010, the nearest entry 34 (#FF001C); (2, 2) #F00010, the nearest "
       "entry 34 (#FF001C); (3, 2) #F00010, the nearest entry 34 (#FF001C); (4, 2) #F00010, the "
       "nearest entry 34 (#FF001C); and 4 more\n"},
      {"indices past the PNG's palette in many places",
       {2, 16, 16, std::vector<uint32_t>(256, 7), {0, kOpaque | kWhite}},
       "256 pixels have indices past the PNG's own palette of 2 entries: (0, 0) index 7; (1, 0) "
       "index 7; (2, 0) index 7; (3, 0) index 7; (4, 0) index 7; and 251 more\n"},
      {"two stray pixels of an enlarged picture",
       {1, 32, 32, twoBlotches, {}},
       "2 pixels differ from the rest of their 2x2 blocks: (7, 5); (30, 31); a picture 2 times "
       "enlarged has blocks of one colour\n"},
      {"half transparent everywhere",
       {1, 16, 16, std::vector<uint32_t>(256, 0x80000000 | kWhite), {}},
       "256 pixels are neither opaque nor fully transparent: (0, 0) alpha 128; (1, 0) alpha 128; "
       "(2, 0) alpha 128; (3, 0) alpha 128; (4, 0) alpha 128; and 251 more; give "
       "--alpha-threshold N to make alpha below N transparent and the rest opaque\n"},
      {"one soft pixel in an indexed PNG's tRNS",
       {2, 16, 16, softIndexed, {kOpaque | kWhite, 0x40000000 | kWhite}},
       "1 pixel is neither opaque nor fully transparent: (3, 9) alpha 64; give --alpha-threshold "
       "N"},
      {"no whole multiple of 16x16",
       {0, 20, 20, std::vector<uint32_t>(400, kOpaque), {}},
       "grass1.mdt must be 16x16 pixels or a whole multiple of that (32x32, 128x128, ...), not "
       "20x20"},
      {"wider than tall",
       {0, 32, 16, std::vector<uint32_t>(512, kOpaque), {}},
       "grass1.mdt must be 16x16 pixels or a whole multiple of that (32x32, 128x128, ...), not "
       "32x16"},
  };
  for (const Case& c : cases) {
    Workspace w = SmallWorkspace("refused");
    WriteTestPng(w.png, c.png);
    ToolRun run = RunAssetsTool({"import-picture", w.png, "grass1", w.assets, w.data});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.output.find(w.png + ": " + c.message), std::string::npos)
        << c.what << ": " << run.output;
    // SmallWorkspace makes no grass1, so either file existing now would mean the refused import
    // wrote something.
    EXPECT_FALSE(fs::exists(w.assets + "/tiles/grass1.txt")) << c.what;
    EXPECT_FALSE(fs::exists(w.data + "/tiles/grass1.mdt")) << c.what;
  }
}

// A soft edge a paint program left: refused without a threshold (above), and with one each
// pixel below it clear and every other opaque, in its own colour.
TEST(PictureImport, TakesPartialAlphaOnlyThroughAnAlphaThreshold) {
  constexpr uint32_t kOpaque = 0xFF000000;
  // point.mdt's 3x2 cells: clear, moss.1 at alpha 1, moss.2 at 127, white at 128, moss.2
  // opaque, and white at 254.
  const std::vector<uint32_t> soft = {0,
                                      0x01000000 | kMoss1,
                                      0x7F000000 | kMoss2,
                                      0x80000000 | kWhite,
                                      kOpaque | kMoss2,
                                      0xFE000000 | kWhite};
  struct Case {
    std::string threshold;
    int status;
    std::vector<uint8_t> cells;  // the picture's palette indices, row by row
    std::string message;
  };
  // Thresholds at the edges of the range and at the middle. With 128, alpha 1 and 127 fall below
  // and become 0 while 128 stays white (15); with 255 even alpha 254 is cleared, leaving only the
  // opaque moss.2 (34). Values outside 1 to 255 end with status 2, unlike the status 1 of a
  // refused picture.
  const Case cases[] = {
      {"1", 0, {0, 33, 34, 15, 34, 15}, ""},
      {"128", 0, {0, 0, 0, 15, 34, 15}, ""},
      {"255", 0, {0, 0, 0, 0, 34, 0}, ""},
      {"0", 2, {}, "N must be a whole number from 1 to 255, not '0'"},
      {"256", 2, {}, "N must be a whole number from 1 to 255, not '256'"},
      {"half", 2, {}, "N must be a whole number from 1 to 255, not 'half'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    Workspace w = SmallWorkspace("soft");
    WriteTestPng(w.png, {1, 3, 2, soft, {}});
    fs::remove(w.data + "/tiles/point.mdt");
    ToolRun run = RunAssetsTool(
        {"import-picture", "--alpha-threshold", c.threshold, w.png, "point", w.assets, w.data});
    EXPECT_EQ(run.status, c.status) << run.output;
    if (c.status != 0) {
      EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
      EXPECT_FALSE(fs::exists(w.data + "/tiles/point.mdt"));
      continue;
    }
    const std::string mdt = ReadWholeFile(w.data + "/tiles/point.mdt");
    // This must stop the test on a wrong size, because the next line reads up to byte 17 and a
    // shorter file would be read past its end.
    ASSERT_EQ(mdt.size(), kBuiltPoint.size()) << "a 3x2 picture, as the built one";
    EXPECT_EQ(std::vector<uint8_t>(mdt.begin() + 11, mdt.begin() + 17), c.cells);
  }
}

// A tiny PNG that declares a vast picture is refused from its header, before libpng reserves
// memory for it (the run is bounded by the tool runner's minute; it takes milliseconds).
TEST(PictureImport, RefusesAVastDeclaredSizeFromTheHeader) {
  for (uint32_t side : {40000u, 1000000u}) {
    Workspace w = SmallWorkspace("vast");
    WriteTestPng(w.png, {0, 16, 16, std::vector<uint32_t>(256, 0xFFFFFFFF), {}});
    std::string bytes = ReadWholeFile(w.png);
    for (int shift = 0; shift < 4; ++shift) {  // IHDR width and height, big-endian
      // Width sits at bytes 16 to 19 and height at 20 to 23, after the 8-byte signature and the
      // chunk's length and type. For 40000 (0x9C40) the four bytes become 00 00 9C 40.
      bytes[16 + shift] = bytes[20 + shift] = static_cast<char>(side >> (24 - 8 * shift));
    }
    // The checksum covers the chunk's type and its 13 data bytes, 17 in all from byte 12, and is
    // stored right after them at byte 29. Without a matching one the header would be damaged, and
    // the refusal would not have to come from the size.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
    for (int shift = 0; shift < 4; ++shift) {
      bytes[29 + shift] = static_cast<char>(crc >> (24 - 8 * shift));
    }
    WriteWholeFile(w.png, bytes);
    ToolRun run = RunAssetsTool({"import-picture", w.png, "grass1", w.assets, w.data});
    EXPECT_EQ(run.status, 1) << side;
    EXPECT_NE(run.output.find(w.png + ": the PNG declares more than 1024x1024 pixels"),
              std::string::npos)
        << run.output;
  }
}

TEST(PictureImport, ExportsAnIndexedPngInTheGamePaletteAndAGimpPalette) {
  Workspace w = SmallWorkspace("export");
  const std::string out = MakeScratchDir("export-out");
  ASSERT_EQ(RunAssetsTool({"export-picture", w.data, "point", out + "/point.png"}).status, 0);
  ASSERT_EQ(RunAssetsTool({"export-palette", w.data, out + "/palette.png"}).status, 0);
  png_image image{};
  // libpng's simplified reader needs a zeroed structure with the version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (out + "/point.png").c_str()));
  // These checks describe the file itself, so they must come before `format` is overwritten below
  // with a value that has the colour map flag in any case.
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
  EXPECT_EQ(image.colormap_entries, 256u);
  EXPECT_EQ(image.width, 24u) << "8 times enlarged";
  std::vector<uint8_t> map(PNG_IMAGE_COLORMAP_SIZE(image)), pixels(PNG_IMAGE_SIZE(image));
  // Asking for RGBA entries puts entry n at map[n * 4], in the order red, green, blue, alpha;
  // hence map[3] is the alpha of entry 0 and map[34 * 4 + 2] the blue of entry 34.
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, map.data()));
  EXPECT_EQ(pixels[0], 0) << "colour 0 is index 0";
  EXPECT_EQ(map[3], 0) << "and fully transparent";
  // Row 8, column 8 of the 24-wide image is the first pixel of cell (1, 1) at 8 times.
  EXPECT_EQ(pixels[8 * 24 + 8], 34) << "moss.2 at (1, 1)";
  EXPECT_EQ(map[34 * 4], 0xFF);
  EXPECT_EQ(map[34 * 4 + 2], 0x1C) << "63,0,7 widened";
  // export-palette was given only the PNG's name; the .gpl is written beside it under the same
  // stem.
  const std::string gpl = ReadWholeFile(out + "/palette.gpl");
  EXPECT_EQ(gpl.rfind("GIMP Palette\n", 0), 0u);
  EXPECT_NE(gpl.find("\n255   0  28\tentry 34\n"), std::string::npos) << gpl;
  EXPECT_NE(gpl.find("\n255 255 255\tentry 15\n"), std::string::npos);
}

// Every shipped picture exported with the defaults and imported back changes no byte of its
// source or its data file.
TEST(PictureImport, ANoChangeRoundTripOfEveryShippedPictureChangesNoByte) {
  // The imports write into these copies, never into the shipped folders, which the comparisons
  // below read.
  const std::string assets = MakeScratchDir("trip-assets"), data = MakeScratchDir("trip-data");
  fs::copy(kSource + "/assets", assets, fs::copy_options::recursive);
  fs::copy(std::string(GLIMMER_DATA_DIR), data, fs::copy_options::recursive);
  const std::string out = MakeScratchDir("trip-png");
  for (const auto& entry : fs::directory_iterator(assets + "/tiles")) {
    const std::string stem = entry.path().stem().string();
    const std::string png = out + "/" + stem + ".png";
    ToolRun exported = RunAssetsTool({"export-picture", data, stem, png});
    ASSERT_EQ(exported.status, 0) << exported.output;
    ToolRun imported = RunAssetsTool({"import-picture", png, stem, assets, data});
    ASSERT_EQ(imported.status, 0) << imported.output;
    EXPECT_EQ(ReadWholeFile(entry.path().string()),
              ReadWholeFile(kSource + "/assets/tiles/" + stem + ".txt"))
        << stem;
    EXPECT_EQ(ReadWholeFile(data + "/tiles/" + stem + ".mdt"),
              ReadWholeFile(std::string(GLIMMER_DATA_DIR) + "/tiles/" + stem + ".mdt"))
        << stem;
  }
}

TEST(PictureImport, KeepsTheSourcesCommentAndLettersAndGivesANewColourANewOne) {
  Workspace w = SmallWorkspace("keep");
  constexpr uint32_t kOpaque = 0xFF000000;
  // The top-left pixel turns yellow (default entry 14), the rest stays.
  WriteTestPng(w.png, {1,
                       3,
                       2,
                       {kOpaque | 0xFFFF55, kOpaque | kMoss1, kOpaque | kMoss2, kOpaque | kWhite,
                        kOpaque | kMoss2, 0},
                       {}});
  ToolRun run = RunAssetsTool({"import-picture", w.png, "point", w.assets, w.data});
  ASSERT_EQ(run.status, 0) << run.output;
  // The old letters keep their order and meaning; yellow gets the next letter, d, with its legend
  // line after the others, and only the first cell changes from . to d.
  EXPECT_EQ(ReadWholeFile(w.assets + "/tiles/point.txt"),
            "# the pointer, small\nlegend\n. 0\na moss.1\nb moss.2 # the bright tip\nc 15\n"
            "d 14\npixels\ndab\ncb.\n");
}

TEST(PictureImport, AFailedDataWriteLeavesTheSourceAsItWas) {
  Workspace w = SmallWorkspace("atomic");
  constexpr uint32_t kOpaque = 0xFF000000;
  // All white differs from the point picture, so a source written despite the failure would show
  // up as changed.
  WriteTestPng(w.png, {1,
                       3,
                       2,
                       {kOpaque | kWhite, kOpaque | kWhite, kOpaque | kWhite, kOpaque | kWhite,
                        kOpaque | kWhite, kOpaque | kWhite},
                       {}});
  // A directory where the data file goes: its staged copy is written, the rename fails.
  fs::remove(w.data + "/tiles/point.mdt");
  // The built file has to go first, or no directory could be made under its name.
  fs::create_directories(w.data + "/tiles/point.mdt/held");
  ToolRun run = RunAssetsTool({"import-picture", w.png, "point", w.assets, w.data});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(ReadWholeFile(w.assets + "/tiles/point.txt"), kSmallPoint);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(w.assets + "/tiles")) {
    left.push_back(entry.path().filename().string());
  }
  for (const auto& entry : fs::directory_iterator(w.data + "/tiles")) {
    left.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted before comparing. Here point.mdt is
  // the directory made above and point.txt the source.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"point.mdt", "point.txt"})) << "no staged file stays";
}
