// PNG pictures, for the programs (snapshots, screenshots) and the asset tool alike: 8-bit RGB
// or indexed, through libpng's simplified writer with fixed settings and no time stamp, so the
// same pixels always give the same bytes. Not in the browser build, which writes no file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PNG of `rgb` (3 bytes a pixel, rows top to bottom), 8-bit RGB.
struct RgbPicture {
  int width = 0, height = 0;
  const std::vector<uint8_t>& rgb;
};
// The PNG of `rgba` (4 bytes a pixel: red, green, blue, alpha), 8-bit RGBA.
struct RgbaPicture {
  int width = 0, height = 0;
  const std::vector<uint8_t>& rgba;
};
// The PNG of `indices` (one byte a pixel), 8-bit indexed with `palette` (0xRRGGBB each, 1 to
// 256 of them); entry 0 is fully transparent when `zeroTransparent`.
struct IndexedPicture {
  int width = 0, height = 0;
  const std::vector<uint8_t>& indices;
  const std::vector<uint32_t>& palette;
  bool zeroTransparent = false;
};

// A PNG made in memory: its bytes, or why it could not be made (and no bytes).
struct EncodedPng {
  std::string bytes;
  std::string problem;
};
EncodedPng EncodePng(const RgbPicture& picture);
EncodedPng EncodePng(const IndexedPicture& picture);
EncodedPng EncodePng(const RgbaPicture& picture);

// Writes the picture to `path`. Returns why it could not, empty when written.
std::string WritePngFile(const std::string& path, const RgbPicture& picture);
std::string WritePngFile(const std::string& path, const IndexedPicture& picture);
