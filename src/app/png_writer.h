// PNG files of what the display shows: 8-bit RGB, written the same way every time so that
// snapshots of the same play are byte-identical.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `rgb` (3 bytes a pixel, rows top to bottom) as an 8-bit RGB PNG. Throws
// std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
