// Reading and writing PNG files with libpng.
#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "tool_error.h"

// Draws into RGB images and moves pictures between memory and PNG files through libpng. The three
// writers share WritePngRows and differ in colour type and palette; ReadPng keeps a palette PNG's
// indices and turns other kinds into RGBA. PngError throws a ToolError out of the libpng call, so
// reader and writer catch it, destroy libpng's structures and rethrow. Set drops pixels outside
// the image, which keeps its offset, (y * width + x) * 3, within the buffer.
void RgbImage::Set(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return;
  }
  uint8_t* at = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  at[0] = static_cast<uint8_t>(colour >> 16);
  at[1] = static_cast<uint8_t>(colour >> 8);
  at[2] = static_cast<uint8_t>(colour);
}

// Each pixel goes through Set, so a rectangle may hang over an edge and only its inner part is
// drawn; a width or height of zero or less draws nothing.
void RgbImage::Fill(int x, int y, int w, int h, uint32_t colour) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      Set(column, row, colour);
    }
  }
}

namespace {

// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Where libpng's messages go: the file, and whether the last warning was the size limit.
struct PngContext {
  std::string path;
  bool overLimit = false;
};

// libpng requires that an error handler not return; throwing takes the place of its usual longjmp.
// For an oversized image libpng first warns with the cause and then raises a general header error,
// so the remembered flag picks the clearer message.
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
  // Once set, the flag stays set through later warnings. It depends on libpng's wording; other
  // warnings are dropped.
  context->overLimit = context->overLimit || std::strstr(message, "exceeds user limit");
}

// Writes 8-bit rows of `type`: RGB (3 bytes a pixel) or palette indices with `palette`, whose
// entry 0 is fully transparent when `zeroTransparent`.
void WritePngRows(const std::string& path, int width, int height, int type,
                  const std::array<uint32_t, 256>& palette, bool zeroTransparent,
                  const uint8_t* pixels) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    ToolFail(path + ": cannot write the file");
  }
  // libpng keeps a pointer to this context, so it has to outlive the write struct.
  PngContext where{path};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &where, PngError, PngWarning);
  png_infop info = png_create_info_struct(png);
  try {
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> entries{};
    png_byte clear = 0;
    if (type == PNG_COLOR_TYPE_PALETTE) {
      for (size_t i = 0; i < entries.size(); ++i) {
        // The cast keeps the low eight bits: 0x336699 gives 33, 66, 99 (hex).
        entries[i] = {png_byte(palette[i] >> 16), png_byte(palette[i] >> 8), png_byte(palette[i])};
      }
      png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
      if (zeroTransparent) {
        // One alpha is enough: palette entries beyond the end of tRNS count as opaque.
        png_set_tRNS(png, info, &clear, 1, nullptr);
      }
    }
    png_write_info(png, info);
    // Must agree with `type`, since it sets the step from row to row: a row of 10 pixels takes 10
    // bytes as indices, 40 as RGBA and 30 as RGB.
    const size_t channels = type == PNG_COLOR_TYPE_PALETTE ? 1
                            : type == PNG_COLOR_TYPE_RGBA  ? 4
                                                           : 3;
    size_t rowBytes = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
      png_write_row(png, pixels + static_cast<size_t>(y) * rowBytes);
    }
    png_write_end(png, nullptr);
  } catch (...) {
    // Only libpng's structures need freeing by hand; `file` closes itself as the exception leaves.
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
}

}  // namespace

void WritePng(const std::string& path, const RgbImage& image) {
  WritePngRows(path, image.width, image.height, PNG_COLOR_TYPE_RGB, {}, false, image.rgb.data());
}

void WriteRgbaPng(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
  WritePngRows(path, width, height, PNG_COLOR_TYPE_RGBA, {}, false, rgba.data());
}

void WriteIndexedPng(const std::string& path, const IndexedImage& image,
                     const std::array<uint32_t, 256>& palette, bool zeroTransparent) {
  WritePngRows(path, image.width, image.height, PNG_COLOR_TYPE_PALETTE, palette, zeroTransparent,
               image.indices.data());
}

namespace {

// `rowBytes` must match the row size libpng has after png_read_update_info, or rows would overlap
// or overrun. Passing every row pointer at once lets png_read_image handle interlaced files.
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
    // tRNS may be shorter than the palette; the remaining entries are opaque. Three colours with
    // the single alpha 0 give 0, 255, 255.
    image.pngAlpha.push_back(i < alphaCount ? alphas[i] : 255);
  }
  // The index checks are the caller's, so that the message can name the pixel.
  png_set_check_for_invalid_index(png, 0);
  // Spreads 1, 2 and 4 bit indices to one byte each, so that a row is exactly `width` bytes.
  // Unpacked, 10 pixels of 4 bits would fill only 5.
  png_set_packing(png);
  png_read_update_info(png, info);
  ReadRows(png, image.height, image.width, image.indices);
}

}  // namespace

RgbaImage ReadPng(const std::string& path) {
  std::error_code error;
  // Checked before fopen, which would block on a FIFO. The error_code overloads report trouble as
  // false instead of throwing.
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
      // Together these bring every remaining kind to 8-bit RGBA: 16-bit samples are cut to 8,
      // small greys and tRNS expanded, grey spread to RGB, and alpha 255 added where there is
      // none. The four bytes a pixel passed to ReadRows rest on this.
      png_set_strip_16(png);
      png_set_expand(png);
      png_set_gray_to_rgb(png);
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
      png_read_update_info(png, info);
      ReadRows(png, image.height, static_cast<size_t>(image.width) * 4, image.rgba);
    }
    // Reads on to the end of the PNG, so an error after the pixels also stops the tool.
    png_read_end(png, nullptr);
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}
