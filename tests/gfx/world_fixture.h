// A clean headless runtime, file service and picture set for each test, and small data files
// written to scratch directories: memory-dump files, pictures, palettes and map texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "gfx/tiles.h"
#include "platform/directories.h"
#include "platform/headless/headless_host.h"
#include "platform/program_end.h"
#include "platform/runtime_reset.h"
#include "support/test_support.h"

// The bytes of a memory-dump file holding `data`.
inline std::string DumpFileBytes(std::span<const uint8_t> data, uint16_t length) {
  std::string bytes = {
      '\xFD', 0, 0, 0, 0, static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
  bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
  return bytes;
}
inline std::string DumpFileBytes(std::span<const uint8_t> data) {
  return DumpFileBytes(data, static_cast<uint16_t>(data.size()));
}

// A w x h picture whose pixels all hold `colour`.
inline std::vector<uint8_t> SolidImage(int w, int h, uint8_t colour) {
  std::vector<uint8_t> image = {static_cast<uint8_t>((w * 8) & 0xFF),
                                static_cast<uint8_t>((w * 8) >> 8), static_cast<uint8_t>(h & 0xFF),
                                static_cast<uint8_t>(h >> 8)};
  image.resize(4 + static_cast<size_t>(w) * h, colour);
  return image;
}

// A palette buffer: entry i = (r(i), g(i), b(i)) with a pattern that differs in every entry.
inline std::vector<uint8_t> PatternPalette(int seed, size_t bytes = 1024) {
  std::vector<uint8_t> palette(bytes, 0);
  for (size_t i = 0; i < bytes; ++i) {
    if (i % 4 != 3) palette[i] = static_cast<uint8_t>((i / 4 * 7 + (i % 4) * 13 + seed) % 64);
  }
  return palette;
}

// Map text with CR LF line ends: `lines` joined.
inline std::string MapText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The headless host, with a look at the display each time the game starts to wait on the clock
// (the palette and picture as one display frame ends).
class WatchedHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  std::function<void()> onSleep;
  void SleepUntil(int64_t nanos) override {
    if (onSleep) onSleep();
    HeadlessHost::SleepUntil(nanos);
  }
};

class HeadlessTest : public ::testing::Test {
 protected:
  // A test that lets the game poll an empty keyboard ends the run there.
  WatchedHost host{[] { throw ProgramExit{99}; }};

  void SetUp() override {
    SetHost(&host);
    ResetPlatform();
    ResetPictures();
    dir = MakeScratchDir("world");
    SetStartDirectory(dir);
  }
  void TearDown() override { ResetFiles(); }

  void Write(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path path = std::filesystem::path(dir) / relative;
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path.string(), bytes);
  }
  void WritePalette(const std::string& name, std::span<const uint8_t> palette) {
    Write(name + ".pal", DumpFileBytes(palette));
  }

  // Runs `action`, which must stop the program, and returns the message of the error it
  // stopped with (the exit status is the error's number).
  std::string FatalMessage(const std::function<void()>& action) {
    const int status = ExitStatus(action);
    if (status < 0) {
      ADD_FAILURE() << "the program did not stop";
      return "";
    }
    return std::string(ErrorMessage(static_cast<int16_t>(status)));
  }

  std::string dir;
};
