// PNG files for the asset tool: writing 8-bit RGB pictures and reading any PNG as RGBA.
#pragma once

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

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel
  // For a palette PNG: each pixel's index and the PNG palette (3 bytes an entry); else empty.
  std::vector<uint8_t> indices;
  std::vector<uint8_t> pngPalette;
};

RgbaImage ReadPng(const std::string& path);
