// The tests' own PNG files: pictures as paint programs write them, for the tool's importer and
// the modding plays to read. Written with libpng's low-level writer so that a test can ask for
// what the programs' own writer never makes (RGBA, partial transparency, an index past the
// palette).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG as a paint program writes it. `kind` 0 RGB, 1 RGBA, 2 indexed with `palette` and, for
// each of its entries, an alpha; pixels are 0xAARRGGBB for RGB(A), indices for indexed.
struct TestPng {
  int kind = 0;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint32_t> palette;  // 0xAARRGGBB
};

// Writes `spec` to `path`; fails the current test when it cannot.
void WriteTestPng(const std::string& path, const TestPng& spec);
