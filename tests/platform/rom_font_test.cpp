// The built-in character tables against the reference grids of the standard PC character set,
// kept outside the tree in GLIMMER_REFERENCE_DIR (by default ../shared/ beside it, where CI puts
// them). Where they are absent the tests skip and say where they looked.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/rom_font_data.h"

namespace {

const std::string kReferenceDir = GLIMMER_REFERENCE_DIR;

// The grids of a reference file: "code N" and then `height` rows of '#' (ink) and '.', as the
// row bytes they stand for, bit 7 the leftmost pixel. Empty when the file cannot be read.
std::map<int, std::vector<uint8_t>> ReadReferenceGrids(const std::string& path, int height) {
  std::map<int, std::vector<uint8_t>> grids;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("code ")) continue;
    const int code = std::stoi(line.substr(5));
    std::vector<uint8_t>& rows = grids[code];
    for (int r = 0; r < height && std::getline(in, line); ++r) {
      EXPECT_EQ(line.size(), 8u) << path << " code " << code << " row " << r;
      uint8_t bits = 0;
      for (size_t c = 0; c < line.size() && c < 8; ++c) {
        if (line[c] == '#') bits |= static_cast<uint8_t>(0x80 >> c);
      }
      rows.push_back(bits);
    }
  }
  return grids;
}

template <size_t Height>
void ExpectTableEqualsGrids(const std::array<std::array<uint8_t, Height>, 128>& table,
                            const std::string& file) {
  const std::string path = kReferenceDir + "/" + file;
  if (!std::filesystem::exists(path)) {
    GTEST_SKIP() << "the reference grids of the standard PC character set are not here: looked "
                    "for "
                 << path << " (configure with -DGLIMMER_REFERENCE_DIR=DIR for another place)";
  }
  const std::map<int, std::vector<uint8_t>> grids = ReadReferenceGrids(path, Height);
  ASSERT_EQ(grids.size(), 128u) << path << " must hold codes 0..127";
  for (int code = 0; code < 128; ++code) {
    ASSERT_TRUE(grids.contains(code)) << path << " lacks code " << code;
    const std::vector<uint8_t> ours(table[code].begin(), table[code].end());
    EXPECT_EQ(ours, grids.at(code)) << "code " << code << " differs from " << path;
  }
}

TEST(RomFontShapes, The8x8TableIsTheStandardSet) {
  ExpectTableEqualsGrids(kRomFont8x8, "pc-rom-font-8x8.txt");
}

TEST(RomFontShapes, The8x14TableIsTheStandardSet) {
  ExpectTableEqualsGrids(kRomFont8x14, "pc-rom-font-8x14.txt");
}

}  // namespace
