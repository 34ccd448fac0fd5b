// Reading and writing PNG files with libpng.
#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/png_file.h"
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

// Where libpng's messages go: the file, and whether the last warning was the size limit.
struct PngContext {
  std::string path;
  bool overLimit = false;
};

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
  if (context->overLimit) {
    throw ToolError(context->path + ": the PNG declares more than " + std::to_string(kLargestPng) +
                    "x" + std::to_string(kLargestPng) + " pixels");
  }
  throw ToolError(context->path + ": " + message);
}

void PngWarning(png_structp png, png_const_charp message) {
  auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
  context->overLimit = context->overLimit || std::strstr(message, "exceeds user limit");
}

}  // namespace

void WritePng(const std::string& path, const RgbImage& image) {
  const std::string problem = WriteRgbPng(path, image.width, image.height, image.rgb);
  if (!problem.empty()) ToolFail(path + ": cannot write the file: " + problem);
}

void WriteIndexedPng(const std::string& path, const IndexedImage& image,
                     const std::array<uint32_t, 256>& palette, bool zeroTransparent) {
  const std::string problem =
      WriteIndexedPng(path, image.width, image.height, image.indices,
                      std::vector<uint32_t>(palette.begin(), palette.end()), zeroTransparent);
  if (!problem.empty()) ToolFail(path + ": cannot write the file: " + problem);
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

// An indexed PNG's own palette, its tRNS alphas, and its indices kept as they stand.
void ReadIndexed(png_structp png, png_infop info, RgbaImage& image) {
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &entries, &count);
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
  }
  for (int i = 0; i < count; ++i) {
    image.pngPalette.push_back(uint32_t{entries[i].red} << 16 | uint32_t{entries[i].green} << 8 |
                               entries[i].blue);
    image.pngAlpha.push_back(i < alphaCount ? alphas[i] : 255);
  }
  // The index checks are the caller's, so that the message can name the pixel.
  png_set_check_for_invalid_index(png, 0);
  png_set_packing(png);
  png_read_update_info(png, info);
  ReadRows(png, image.height, image.width, image.indices);
}

}  // namespace

RgbaImage ReadPng(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    ToolFail(path +
             (std::filesystem::exists(path, error) ? ": not a regular file" : ": no such file"));
  }
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    ToolFail(path + ": cannot read the file");
  }
  PngContext where{path};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &where, PngError, PngWarning);
  png_infop info = png_create_info_struct(png);
  RgbaImage image;
  try {
    // The declared size is refused before libpng reserves any memory for the rows.
    png_set_user_limits(png, kLargestPng, kLargestPng);
    png_init_io(png, file.get());
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
      ReadIndexed(png, info, image);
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
