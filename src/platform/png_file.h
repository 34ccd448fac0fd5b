// Writing PNG files, for the programs (snapshots, screenshots) and the asset tool alike: 8-bit
// RGB or indexed, through libpng's simplified writer with fixed settings and no time stamp, so
// the same pixels always give the same bytes. Not in the browser build, which writes no file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `rgb` (3 bytes a pixel, rows top to bottom) as an 8-bit RGB PNG. Returns why it could
// not, empty when written.
std::string WriteRgbPng(const std::string& path, int width, int height,
                        const std::vector<uint8_t>& rgb);

// Writes `indices` (one byte a pixel) as an 8-bit indexed PNG whose palette is `palette`
// (0xRRGGBB each, at most 256); entry 0 is fully transparent when `zeroTransparent`. Returns why
// it could not, empty when written.
std::string WriteIndexedPng(const std::string& path, int width, int height,
                            const std::vector<uint8_t>& indices,
                            const std::vector<uint32_t>& palette, bool zeroTransparent);
