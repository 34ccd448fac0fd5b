// Shared test helpers: scratch directories, files, PNG reading.
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/program_end.h"

namespace fs = std::filesystem;

namespace {

// Removes the scratch directories a test made once it has passed (a failed test's are kept and
// named, to look at), and at the end of the program the ones made outside any test. The shared
// root is left in place: another test process may be creating its own directory in it.
class ScratchCleaner : public ::testing::EmptyTestEventListener {
 public:
  void Add(const fs::path& dir) {
    std::lock_guard lock(mutex_);
    (inTest_ ? testDirs_ : programDirs_).push_back(dir);
  }

 private:
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard lock(mutex_);
    inTest_ = true;
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    std::lock_guard lock(mutex_);
    inTest_ = false;
    Finish(testDirs_, !test.result()->Failed());
  }
  void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
    std::lock_guard lock(mutex_);
    Finish(programDirs_, unit.Passed());
  }

  static void Finish(std::vector<fs::path>& dirs, bool passed) {
    for (const fs::path& dir : dirs) {
      std::error_code ignored;
      if (passed) {
        fs::remove_all(dir, ignored);
      } else {
        std::fprintf(stderr, "scratch directory kept: %s\n", dir.string().c_str());
      }
    }
    dirs.clear();
  }

  std::mutex mutex_;
  bool inTest_ = false;
  std::vector<fs::path> testDirs_, programDirs_;
};

// Registered with GoogleTest on first use, which is always before or during RUN_ALL_TESTS;
// GoogleTest owns and deletes the listener.
ScratchCleaner& Cleaner() {
  static ScratchCleaner* cleaner = [] {
    auto* created = new ScratchCleaner;
    ::testing::UnitTest::GetInstance()->listeners().Append(created);
    return created;
  }();
  return *cleaner;
}

// Makes sure the listener is in place before the first test starts, so that a directory made
// inside a test is known to belong to it.
[[maybe_unused]] const bool kCleanerRegistered = (Cleaner(), true);

}  // namespace

std::string MakeScratchDir(std::string_view tag) {
  static std::atomic<int> counter{0};
  const fs::path root = fs::temp_directory_path() / "glimmer-tests";
  const fs::path dir =
      root / (std::string(tag) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Cleaner().Add(dir);
  return dir.string();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RgbImage ReadPng(const std::string& path) {
  RgbImage result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read PNG " << path;
    return result;
  }
  image.format = PNG_FORMAT_RGB;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode PNG " << path;
    result = {};
  }
  return result;
}

int ExitStatus(const std::function<void()>& call) {
  try {
    call();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}
