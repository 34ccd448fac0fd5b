// The game's icon: each size drawn from the pictures by whole factors, the grass left out at
// the small sizes, and the data files it is drawn from refused quietly when broken.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/icon.h"
#include "platform/display_types.h"
#include "world_fixture.h"

namespace {

// Palette entry i is 0x0i0i0i shifted so every entry differs; entry 0 is never drawn.
std::array<uint32_t, 256> TestPalette() {
  std::array<uint32_t, 256> palette{};
  for (uint32_t i = 0; i < palette.size(); ++i) palette[i] = i << 16 | (255 - i) << 8 | i / 2;
  return palette;
}

// A 16x16 hero: index 10 + x on the diagonal band |x - y| <= 2, transparent elsewhere.
std::vector<uint8_t> BandHero() {
  std::vector<uint8_t> image = SolidImage(16, 16, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (std::abs(x - y) <= 2) image[4 + y * 16 + x] = static_cast<uint8_t>(10 + x);
    }
  }
  return image;
}

uint32_t PixelAt(const IconImage& icon, int x, int y) {  // 0xRRGGBBAA
  const uint8_t* p = &icon.rgba[(static_cast<size_t>(y) * icon.size + x) * 4];
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t Opaque(uint32_t rgb) { return rgb << 8 | 0xFF; }

TEST(IconTest, EveryPicturePixelIsOneWholeBlockOfItsColourAtEverySize) {
  const auto palette = TestPalette();
  const std::vector<uint8_t> hero = BandHero(), ground = SolidImage(16, 16, 200);
  struct Case {
    int size, scale, margin;
    bool ground;
  };
  // clang-format off
  const Case cases[] = {
      {16, 1, 0, false}, {32, 2, 0, false}, {48, 3, 0, true}, {64, 4, 0, true},
      {128, 8, 0, true}, {256, 16, 0, true},
      {40, 2, 4, false},  // no whole multiple: the largest that fits, centred
      {56, 3, 4, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    const IconImage icon = DrawIcon(c.size, hero, ground, palette);
    ASSERT_EQ(icon.size, c.size);
    ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(c.size) * c.size * 4);
    int wrong = 0;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const int px = (x - c.margin) / c.scale, py = (y - c.margin) / c.scale;
        const bool inside = x >= c.margin && y >= c.margin && px < 16 && py < 16;
        uint32_t expected = 0;  // transparent black
        if (inside && std::abs(px - py) <= 2) {
          expected = Opaque(palette[10 + px]);
        } else if (inside && c.ground) {
          expected = Opaque(palette[200]);
        }
        if (PixelAt(icon, x, y) != expected && ++wrong <= 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << PixelAt(icon, x, y)
                        << " instead of " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(IconTest, GroundShowsOnlyWhereTheHeroIsTransparentAndIndexZeroOfTheGroundStaysClear) {
  const auto palette = TestPalette();
  std::vector<uint8_t> ground = SolidImage(16, 16, 50);
  ground[4 + 15] = 0;  // the ground's own colour 0 at (15, 0)
  const IconImage icon = DrawIcon(64, BandHero(), ground, palette);
  EXPECT_EQ(PixelAt(icon, 63, 0), 0u);                         // neither picture: clear
  EXPECT_EQ(PixelAt(icon, 0, 63), Opaque(palette[50]));        // ground
  EXPECT_EQ(PixelAt(icon, 63, 63), Opaque(palette[10 + 15]));  // hero over ground
  EXPECT_EQ(PixelAt(icon, 0, 0), Opaque(palette[10]));
}

class IconDataTest : public HeadlessTest {
 protected:
  void WriteGoodData() {
    Write("tiles/yf1.mdt", DumpFileBytes(BandHero()));
    Write("tiles/grass1.mdt", DumpFileBytes(SolidImage(16, 16, 3)));
    WritePalette("nmedia", PatternPalette(5));
  }
};

TEST_F(IconDataTest, DrawsFromTheDataFilesWithTheirPaletteWidenedAsTheDisplayDoes) {
  WriteGoodData();
  const std::optional<IconImage> icon = IconFromData(dir, 32);
  ASSERT_TRUE(icon);
  const std::vector<uint8_t> six = PatternPalette(5);
  // Hero pixel (15, 15), index 25, enlarged twice: the block at (30..31, 30..31).
  const uint32_t expected = uint32_t{Widen6To8(six[4 * 25])} << 24 |
                            uint32_t{Widen6To8(six[4 * 25 + 1])} << 16 |
                            uint32_t{Widen6To8(six[4 * 25 + 2])} << 8 | 0xFF;
  EXPECT_EQ(PixelAt(*icon, 31, 30), expected);
  EXPECT_EQ(PixelAt(*icon, 0, 31), 0u);  // no grass at 32
}

TEST_F(IconDataTest, GivesNoIconWhenAFileIsMissingOrMalformed) {
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;  // empty: the file is removed
  };
  const std::vector<uint8_t> tooLong = SolidImage(17, 16, 1);  // 276 bytes, the buffer has 260
  const std::string noMarker = "\x01" + DumpFileBytes(SolidImage(16, 16, 1)).substr(1);
  const Case cases[] = {
      {"no hero", "tiles/yf1.mdt", ""},
      {"no grass", "tiles/grass1.mdt", ""},
      {"no palette", "nmedia.pal", ""},
      {"a picture longer than its buffer", "tiles/yf1.mdt", DumpFileBytes(tooLong)},
      {"a dump without its marker byte", "tiles/grass1.mdt", noMarker},
      {"a palette cut short", "nmedia.pal", DumpFileBytes(PatternPalette(5, 600))},
      {"a header promising more than is there", "nmedia.pal",
       DumpFileBytes(PatternPalette(5, 500), 1024)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteGoodData();
    ASSERT_TRUE(IconFromData(dir, 64));
    const std::string path = dir + "/" + c.file;
    if (c.bytes.empty()) {
      std::filesystem::remove(path);
    } else {
      Write(c.file, c.bytes);
    }
    EXPECT_FALSE(IconFromData(dir, 64));
  }
  EXPECT_FALSE(IconFromData(dir + "/nowhere", 64));
}

TEST(IconTest, TheGamesDataGivesAnOpaqueSquareFromFortyEightAndAFreeStandingHeroBelow) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE("size " + std::to_string(size));
    const std::optional<IconImage> icon = IconFromData(GLIMMER_DATA_DIR, size);
    ASSERT_TRUE(icon);
    int clear = 0;
    for (size_t i = 3; i < icon->rgba.size(); i += 4) clear += icon->rgba[i] == 0;
    if (size >= kIconGroundFrom) {
      EXPECT_EQ(clear, 0);
    } else {  // the hero's outline stands free: the corners are clear, most of him is not
      EXPECT_EQ(PixelAt(*icon, 0, 0) & 0xFF, 0u);
      EXPECT_GT(clear, size * size / 4);
      EXPECT_LT(clear, size * size * 3 / 4);
    }
  }
}

}  // namespace
