// Data files far larger than the game's own, played through the glimmerbrand-replay program. The
// text reader keeps one block of a file and the field it is taking, so its memory does not grow
// with the file; a string the game keeps costs its own length; a string the memory cannot hold
// ends in the numbered "Out of memory" report. The big files are sparse where the fault allows
// (they cost no disk) and go with their scratch copy of the data. They are sized to be read in
// seconds even in the sanitizer build on a busy machine, yet each is more than the bound above
// the runner's own peak, so a reader that kept what it read would fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "play/play_support.h"

namespace fs = std::filesystem;

namespace {

constexpr long kMiB = 1024;  // in the kilobytes of a peak resident size

// Appends `count` copies of `c` to the file at `path`, a mebibyte at a time.
void AppendRepeated(const std::string& path, char c, size_t count) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  const std::string block(size_t{1} << 20, c);
  for (size_t left = count; left > 0; left -= std::min(left, block.size())) {
    out.write(block.data(), static_cast<std::streamsize>(std::min(left, block.size())));
  }
  ASSERT_TRUE(out.flush()) << path;
}

struct LargeCase {
  const char* name;
  std::function<void(const std::string& data)> make;
  int status;
  // How the report on standard error starts ("" : none): its address's first group is the same
  // in every checkout, a hash of the source's path inside the tree.
  std::string report;
  std::string line;  // the plain line after it
  // Above the runner's peak on the shipped data: far more than the reader needs, far less than
  // keeping the file would take.
  long extraKbAtMost;
};

const LargeCase kLargeCases[] = {
    {"a 256 MiB sparse font: one block at a time, never the file",
     [](const std::string& data) {
       fs::resize_file(data + "/fontdata.dat", 0);
       fs::resize_file(data + "/fontdata.dat", size_t{256} << 20);
     },
     62, "Input past end of file in module READ_FIE at address AFFC:",
     "glimmerbrand: fontdata.dat line 1: the file ends here, with fields still to read", 64 * kMiB},
    {"a map declaring 10000 by 10000 cells, then 128 MiB of nothing",
     [](const std::string& data) {
       WriteWholeFile(data + "/maps/gwendor.map", "1\r\n32,24\r\n10000,10000\r\n");
       fs::resize_file(data + "/maps/gwendor.map", size_t{128} << 20);
     },
     62, "Input past end of file in module READ_FIE at address AFFC:",
     "glimmerbrand: maps/gwendor.map line 4: the file ends here, with fields still to read",
     64 * kMiB},
    {"a first number of 64 Mi digits: its overflow without its text",
     [](const std::string& data) {
       fs::remove(data + "/fontdata.dat");
       AppendRepeated(data + "/fontdata.dat", '1', size_t{64} << 20);
     },
     6, "Overflow in module NUMBER_F at address 735E:",
     "glimmerbrand: fontdata.dat line 1: number \"" + std::string(60, '1') +
         "\u2026\" out of range (-32768 to 32767)",
     32 * kMiB},
    {"a first dialogue string of 64 MiB, which the game keeps: its length and no more",
     [](const std::string& data) {
       const std::string shipped = ReadWholeFile(data + "/diag.dat");
       WriteWholeFile(data + "/diag.dat", "");
       AppendRepeated(data + "/diag.dat", 'a', size_t{64} << 20);
       std::ofstream(data + "/diag.dat", std::ios::binary | std::ios::app) << "," << shipped;
     },
     0, "", "", 64 * kMiB * 12 / 10 + 32 * kMiB},
};

class LargeData : public ::testing::TestWithParam<LargeCase> {};

TEST_P(LargeData, PlaysInMemoryThatDoesNotGrowWithTheFile) {
  const LargeCase& c = GetParam();
  const std::string data = CopyOfData("large");
  c.make(data);
  const ProcessRun run = PlayProcessUnder({}, "space\nright\n", data);
  fs::remove_all(data);
  EXPECT_EQ(run.status, c.status) << run.stderrText;
  if (c.report.empty()) {
    EXPECT_EQ(run.stderrText, "");
  } else {
    EXPECT_EQ(run.stderrText.rfind(c.report, 0), 0u) << run.stderrText;
    EXPECT_EQ(run.stderrText.substr(run.stderrText.find('\n') + 1), c.line + "\n");
  }
  const long baseline = RunnerBaselinePeakKb();
  std::printf("[ bench    ] %s: peak %ld KB (the shipped data: %ld KB)\n", c.name, run.peakRssKb,
              baseline);
  EXPECT_GT(baseline, 0);
  EXPECT_LE(run.peakRssKb, baseline + c.extraKbAtMost);
}

INSTANTIATE_TEST_SUITE_P(Files, LargeData, ::testing::ValuesIn(kLargeCases));

// With less memory than a string of the dialogue needs, the game stops with the numbered report
// for it, shown on the screen as every other data fault is, instead of a crash.
TEST(LargeData, AStringTheMemoryCannotHoldEndsInTheOutOfMemoryReport) {
  if (AddressSanitized()) GTEST_SKIP() << "the sanitizer's shadow memory needs no limit";
  const std::string data = CopyOfData("out-of-memory");
  WriteWholeFile(data + "/diag.dat", "\"");
  AppendRepeated(data + "/diag.dat", 'a', size_t{64} << 20);
  const ProcessRun run = PlayProcessUnder({"/usr/bin/prlimit", "--as=" + std::to_string(48 << 20)},
                                          "space\nright\n", data);
  fs::remove_all(data);
  EXPECT_EQ(run.status, 7) << run.stderrText;
  EXPECT_EQ(run.stderrText.rfind("Out of memory in module READ_FIE at address AFFC:", 0), 0u)
      << run.stderrText;
  EXPECT_EQ(run.stderrText.substr(run.stderrText.find('\n') + 1),
            "glimmerbrand: diag.dat line 1: a string field longer than the memory left can "
            "hold\n");
  // The report stands on the screen the game was showing: two rows of white text at the top of
  // the black graphics screen, the cursor on the row below.
  const Snapshot end = LoadSnapshot(run.outDir, "end");
  EXPECT_EQ(end.String("mode"), "graphics");
  EXPECT_EQ(end.Number("text_row"), 3);
  const RgbImage picture = LoadSnapshotPng(run.outDir, "end");
  int inkAbove = 0, inkBelow = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) == 0xFFFFFF) ++(y < 16 ? inkAbove : inkBelow);
    }
  }
  EXPECT_GT(inkAbove, 200);
  EXPECT_EQ(inkBelow, 0);
}

}  // namespace
