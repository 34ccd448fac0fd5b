// Writing the tests' PNG files row by row.
#include "support/test_pictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

// Streams the picture through libpng in file order: header, palette for an indexed picture, then
// the pixels through one row buffer used again for each line. `pixels` must hold width * height
// values, row after row. A failed open returns from this function only, so the caller carries on
// after it.
void WriteTestPng(const std::string& path, const TestPng& spec) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_check_for_invalid_index(png, 0);  // a test may want an index past the palette
  // Every kind other than 0 and 1 counts as indexed.
  const int type = spec.kind == 0   ? PNG_COLOR_TYPE_RGB
                   : spec.kind == 1 ? PNG_COLOR_TYPE_RGBA
                                    : PNG_COLOR_TYPE_PALETTE;
  png_set_IHDR(png, info, spec.width, spec.height, 8, type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  std::vector<png_byte> alphas;
  for (uint32_t c : spec.palette) {
    // The casts keep the low byte: 0x80FF4020 gives red FF, green 40, blue 20 and, below, alpha
    // 80.
    entries.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
    alphas.push_back(png_byte(c >> 24));
  }
  if (type == PNG_COLOR_TYPE_PALETTE) {
    // Both must be set before png_write_info, which writes them ahead of the pixels.
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  png_write_info(png, info);
  const int channels = spec.kind == 0 ? 3 : spec.kind == 1 ? 4 : 1;
  std::vector<png_byte> row;
  for (int y = 0; y < spec.height; ++y) {
    row.clear();
    for (int x = 0; x < spec.width; ++x) {
      // With width 3, x 1 in row 2 is pixel 7.
      const uint32_t p = spec.pixels[static_cast<size_t>(y) * spec.width + x];
      if (channels == 1) {
        row.push_back(png_byte(p));
      } else {
        row.insert(row.end(), {png_byte(p >> 16), png_byte(p >> 8), png_byte(p)});
        if (channels == 4) row.push_back(png_byte(p >> 24));
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}
