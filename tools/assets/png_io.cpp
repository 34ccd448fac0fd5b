// Reading and writing PNG files with libpng.
#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "tool_error.h"

void RgbImage::Set(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return;
  }
  uint8_t* at = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  at[0] = static_cast<uint8_t>(colour >> 16);
  at[1] = static_cast<uint8_t>(colour >> 8);
  at[2] = static_cast<uint8_t>(colour);
}

void RgbImage::Fill(int x, int y, int w, int h, uint32_t colour) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      Set(column, row, colour);
    }
  }
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  std::string* where = static_cast<std::string*>(png_get_error_ptr(png));
  throw ToolError(*where + ": " + message);
}

void PngWarning(png_structp, png_const_charp) {}

}  // namespace

void WritePng(const std::string& path, const RgbImage& image) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    ToolFail(path + ": cannot write the file");
  }
  std::string where = path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &where, PngError, PngWarning);
  png_infop info = png_create_info_struct(png);
  try {
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
      png_write_row(png, image.rgb.data() + static_cast<size_t>(y) * image.width * 3);
    }
    png_write_end(png, nullptr);
  } catch (...) {
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
}

namespace {

void ReadRows(png_structp png, int height, size_t rowBytes, std::vector<uint8_t>& into) {
  into.resize(rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) {
    rows[y] = into.data() + rowBytes * y;
  }
  png_read_image(png, rows.data());
}

}  // namespace

RgbaImage ReadPng(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    ToolFail(path + ": cannot read the file");
  }
  std::string where = path;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &where, PngError, PngWarning);
  png_infop info = png_create_info_struct(png);
  RgbaImage image;
  try {
    png_init_io(png, file.get());
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) {
      // Indices are kept as they stand; the caller decides what they mean.
      png_colorp entries = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &entries, &count);
      for (int i = 0; i < count; ++i) {
        image.pngPalette.insert(image.pngPalette.end(),
                                {entries[i].red, entries[i].green, entries[i].blue});
      }
      png_set_packing(png);
      png_read_update_info(png, info);
      ReadRows(png, image.height, image.width, image.indices);
      for (uint8_t index : image.indices) {
        size_t at = index * 3u;
        bool known = at + 2 < image.pngPalette.size();
        image.rgba.insert(image.rgba.end(), {known ? image.pngPalette[at] : uint8_t(0),
                                             known ? image.pngPalette[at + 1] : uint8_t(0),
                                             known ? image.pngPalette[at + 2] : uint8_t(0), 255});
      }
    } else {
      png_set_strip_16(png);
      png_set_expand(png);
      png_set_gray_to_rgb(png);
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
      png_read_update_info(png, info);
      ReadRows(png, image.height, static_cast<size_t>(image.width) * 4, image.rgba);
    }
    png_read_end(png, nullptr);
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}
