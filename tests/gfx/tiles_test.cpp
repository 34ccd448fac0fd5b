// Loading the 56 pictures from "tiles\" into their buffers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/palette_fx.h"
#include "gfx/tiles.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"
#include "platform/runtime_reset.h"
#include "world_fixture.h"

namespace {

class TilesTest : public HeadlessTest {
 protected:
  // Picture i is a 16x16 picture of colour i + 1.
  void WriteAllPictures() {
    for (int i = 0; i < kPictureCount; ++i) {
      Write("tiles/" + std::string(PictureNames()[i]),
            DumpFileBytes(SolidImage(16, 16, static_cast<uint8_t>(i + 1))));
    }
  }
};

TEST_F(TilesTest, LoadsEveryPictureIntoItsBufferAndReturnsToTheDataDirectory) {
  WriteAllPictures();
  // A smaller picture fills the start of its buffer and leaves the rest zero.
  Write("tiles/point.mdt", DumpFileBytes(SolidImage(8, 8, 77)));
  const std::vector<uint8_t> palette = PatternPalette(2);
  WritePalette("nmedia", palette);
  Write("tiles/nmedia.pal", DumpFileBytes(PatternPalette(9)));
  SetScreenMode(DisplayMode::Graphics);

  LoadTiles();
  for (int i = 0; i + 1 < kPictureCount; ++i) {
    const ImageBuffer& buffer = PictureBuffers()[i];
    EXPECT_EQ(ImageWidth(buffer), 16) << PictureNames()[i];
    EXPECT_EQ(buffer[4], i + 1) << PictureNames()[i];
    EXPECT_EQ(buffer[259], i + 1) << PictureNames()[i];  // 260 bytes exactly, last pixel
  }
  EXPECT_EQ(Picture("grass1.mdt")[4], 1);
  EXPECT_EQ(Picture("yl2mask.mdt")[4], 55);
  EXPECT_EQ(Picture("point.mdt")[4 + 63], 77);
  EXPECT_EQ(Picture("point.mdt")[4 + 64], 0);
  // The palette is read beside the data files, not from the pictures' directory.
  LoadStartupPalette();
  EXPECT_EQ(GetPaletteEntry(3), (Rgb{palette[12], palette[13], palette[14]}));
}

TEST_F(TilesTest, PictureNamesAreTheFiftySixInLoadOrder) {
  EXPECT_EQ(PictureIndex("grass1.mdt"), 0);
  EXPECT_EQ(PictureIndex("advisor.mdt"), 38);
  EXPECT_EQ(PictureIndex("yf2.mdt"), 51);
  EXPECT_EQ(PictureIndex("point.mdt"), 55);
  EXPECT_EQ(PictureIndex("GRASS1.MDT"), -1);
  EXPECT_EQ(PictureIndex("grass2.mdt"), -1);
  EXPECT_EQ(&Picture("sky1.mdt"), &PictureBuffers()[17]);
}

TEST_F(TilesTest, AMissingOrOversizedPictureStopsTheStartUp) {
  const struct {
    std::string file;
    std::string bytes;  // empty: remove the file
    std::string message;
  } cases[] = {
      {"yf2mask.mdt", "", "File not found"},  // masks are never drawn, but must be there
      {"castle1.mdt", DumpFileBytes(SolidImage(16, 17, 5)), "Bad file mode"},  // 276 bytes
      {"tree1.mdt", DumpFileBytes(SolidImage(16, 16, 5)).substr(0, 100), "Bad file mode"},
  };
  for (const auto& c : cases) {
    ResetPictures();
    ResetFiles();
    WriteAllPictures();
    const std::string path = dir + "/tiles/" + c.file;
    if (c.bytes.empty()) {
      std::filesystem::remove(path);
    } else {
      WriteWholeFile(path, c.bytes);
    }
    EXPECT_EQ(FatalMessage([] { LoadTiles(); }), c.message) << c.file;
    // Pictures before the broken one are loaded; none after it is attempted.
    const int broken = PictureIndex(c.file);
    EXPECT_EQ(PictureBuffers()[broken - 1][4], broken) << c.file;
    EXPECT_EQ(PictureBuffers()[broken + 1][4], 0) << c.file;
  }
}

TEST_F(TilesTest, AMissingTilesDirectoryIsPathNotFound) {
  EXPECT_EQ(FatalMessage([] { LoadTiles(); }), "Path not found");
}

}  // namespace
