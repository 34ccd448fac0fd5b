// PNG files for the asset tool: writing 8-bit RGB or indexed pictures, and reading what paint
// programs write (indexed with its palette and tRNS, RGB, RGBA, grey).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row

  RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}
  void Set(int x, int y, uint32_t colour);  // 0xRRGGBB
  void Fill(int x, int y, int w, int h, uint32_t colour);
};

void WritePng(const std::string& path, const RgbImage& image);

// An 8-bit RGBA PNG of WIDTH x HEIGHT pixels, 4 bytes each.
void WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // one palette index a pixel, row by row
};

// An 8-bit indexed PNG carrying all 256 entries of `palette` (0xRRGGBB each).
void WriteIndexedPng(const std::string& path, const IndexedImage& image,
                     const std::array<uint32_t, 256>& palette, bool zeroTransparent);

// The widest and tallest PNG the tool reads: a 16x16 picture exported at the largest --scale.
constexpr int kLargestPng = 1024;
// The largest PNG file read: a 1024x1024 RGBA picture of 16-bit samples is 8 MiB of rows even
// stored uncompressed, so twice that holds any PNG of the largest size.
constexpr size_t kLargestPngFile = 16u << 20;
// The most one chunk may take (its data, or a compressed text or profile inflated), and the most
// ancillary chunks kept: paint programs write a few kilobytes of metadata.
constexpr size_t kLargestPngChunk = 1u << 20;
constexpr int kMostPngChunks = 256;

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, for any PNG but an indexed one
  // For an indexed PNG: each pixel's index as it stands (possibly past the PNG's own palette),
  // the PNG's palette (0xRRGGBB) and each entry's alpha from tRNS (255 when not given).
  std::vector<uint8_t> indices;
  std::vector<uint32_t> pngPalette;
  std::vector<uint8_t> pngAlpha;
};

// Refuses a file that is no regular file or larger than kLargestPngFile, one declaring more
// than kLargestPng either way before any memory is reserved for it, and a chunk larger than
// kLargestPngChunk.
RgbaImage ReadPng(const std::string& path);
