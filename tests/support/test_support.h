// Small helpers the test suites share: scratch directories, whole-file reading and writing,
// and reading back the PNG snapshots the headless runner writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A fresh empty directory under $TMPDIR/glimmer-tests, unique per call. It is removed when the
// test that made it passes (kept, and named on standard error, when it fails).
std::string MakeScratchDir(std::string_view tag);

// The status `call` ends the program with (0 from EndProgram, the error's number from
// FatalError), or -1 when it returns.
int ExitStatus(const std::function<void()>& call);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;          // 3 bytes a pixel, rows top to bottom
  uint32_t At(int x, int y) const {  // 0xRRGGBB
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
  }
};
// Reads an 8-bit RGB or RGBA PNG; fails the current test when it cannot.
RgbImage ReadPng(const std::string& path);
