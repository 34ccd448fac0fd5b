// Reading and writing PNG files with libpng.
#include "kit/png_io.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "kit/output_file.h"
#include "kit/source_text.h"
#include "kit/tool_error.h"
#include "platform/kit/png_file.h"
#include "platform/utf8_path.h"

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
  // libpng only warns of a chunk past png_set_chunk_malloc_max and then reserves its declared
  // size all the same (2 GB for a 44-byte file): the warning has to stop the read.
  if (std::strstr(message, "chunk data is too large")) {
    throw ToolError(context->path + ": a chunk declares more than " +
                    std::to_string(kLargestPngChunk) + " bytes, the most the tool reads");
  }
}

}  // namespace

namespace {

// The PNG is made whole in memory, then written as one file that replaces the old whole.
void WriteEncoded(const std::string& path, const EncodedPng& png) {
  CheckOutputPath(PathFromUtf8(path));
  if (!png.problem.empty()) ToolFail(path + ": " + png.problem);
  WriteFileBytes(path, png.bytes);
}

}  // namespace

void WritePng(const std::string& path, const RgbImage& image) {
  WriteEncoded(path, EncodePng(RgbPicture{image.width, image.height, image.rgb}));
}

void WriteRgbaPng(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
  WriteEncoded(path, EncodePng(RgbaPicture{width, height, rgba}));
}

void WriteIndexedPng(const std::string& path, const IndexedImage& image,
                     const std::array<uint32_t, 256>& palette, bool zeroTransparent) {
  const std::vector<uint32_t> entries(palette.begin(), palette.end());
  WriteEncoded(path, EncodePng(IndexedPicture{image.width, image.height, image.indices, entries,
                                              zeroTransparent}));
}

namespace {

// The PNG file in memory, and how far libpng has read it.
struct PngBytes {
  std::string bytes;
  size_t at = 0;
};

uint32_t BigEndian(const std::string& bytes, size_t at) {
  return uint32_t{uint8_t(bytes[at])} << 24 | uint32_t{uint8_t(bytes[at + 1])} << 16 |
         uint32_t{uint8_t(bytes[at + 2])} << 8 | uint8_t(bytes[at + 3]);
}

// The most bytes the image data of a PNG with this header may inflate to: its rows with their
// filter bytes, twice over for the interlaced passes' extra rows, and some slack.
size_t LargestImageData(uint32_t width, uint32_t height, int depth, int colourType) {
  const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const size_t rowBytes = (static_cast<size_t>(width) * channels * depth + 7) / 8 + 1;
  return 2 * rowBytes * height + (64u << 10);
}

// Inflates the image data (every IDAT in turn) into nowhere, and stops the read when it comes
// to more than the header's picture can hold: libpng inflates all of it, past the last row to
// the end of the stream, so 8 MB of a decompression bomb would otherwise cost 8 GiB of
// inflating. A file whose chunks do not add up is left to libpng to refuse.
void CheckImageDataSize(const std::string& path, const std::string& bytes) {
  if (bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0) return;
  const uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  if (width > kLargestPng || height > kLargestPng) return;  // libpng's limits refuse it
  const size_t limit = LargestImageData(width, height, uint8_t(bytes[24]), uint8_t(bytes[25]));
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return;
  std::vector<unsigned char> sink(64u << 10);
  size_t inflated = 0;
  int status = Z_OK;
  for (size_t at = 8; at + 12 <= bytes.size() && status == Z_OK;) {
    const size_t length = BigEndian(bytes, at);
    if (length > bytes.size() - at - 12) break;
    if (bytes.compare(at + 4, 4, "IDAT") == 0) {
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at + 8));
      stream.avail_in = static_cast<uInt>(length);
      while (stream.avail_in > 0 && status == Z_OK && inflated <= limit) {
        stream.next_out = sink.data();
        stream.avail_out = static_cast<uInt>(sink.size());
        status = inflate(&stream, Z_NO_FLUSH);
        inflated += sink.size() - stream.avail_out;
      }
    }
    if (inflated > limit) break;
    at += length + 12;
  }
  inflateEnd(&stream);
  if (inflated > limit) {
    ToolFail(path + ": the image data inflates to more than the " + std::to_string(limit) +
             " bytes a " + std::to_string(width) + "x" + std::to_string(height) +
             " picture can hold");
  }
}

void ReadFromBytes(png_structp png, png_bytep into, size_t length) {
  auto* source = static_cast<PngBytes*>(png_get_io_ptr(png));
  if (length > source->bytes.size() - source->at) {
    png_error(png, "the file ends early");
  }
  std::memcpy(into, source->bytes.data() + source->at, length);
  source->at += length;
}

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
  PngBytes source{ReadToolInput(path, kLargestPngFile, "PNG"), 0};
  CheckImageDataSize(path, source.bytes);
  PngContext where{path};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &where, PngError, PngWarning);
  png_infop info = png_create_info_struct(png);
  RgbaImage image;
  try {
    // The declared size is refused before libpng reserves any memory for the rows, and no
    // chunk may ask for more than kLargestPngChunk (a tEXt declaring 2 GB is refused at its
    // header; a zTXt, iTXt or iCCP stops inflating there).
    png_set_user_limits(png, kLargestPng, kLargestPng);
    png_set_chunk_malloc_max(png, kLargestPngChunk);
    png_set_chunk_cache_max(png, kMostPngChunks);
    png_set_read_fn(png, &source, ReadFromBytes);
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
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}
