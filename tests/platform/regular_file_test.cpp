// Bounded reading of regular files only: what each kind of path gives, and the limit's edge.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/regular_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(ReadRegularFile, ReadsOnlyRegularFilesAndNeverPastTheLimit) {
  const std::string dir = MakeScratchDir("regular-file");
  WriteWholeFile(dir + "/five", "12345");
  // Opening a FIFO for plain reading blocks until a writer comes, and none does here, so a reader
  // that opened it without care would hang the test.
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
  // This device never reaches an end of file. Going through a link also shows that the kind
  // reported is that of the target, not of the link.
  fs::create_symlink("/dev/zero", dir + "/zero");
  fs::create_symlink(dir + "/five", dir + "/link");
  fs::create_symlink(dir + "/none", dir + "/dangling");
  const struct {
    std::string name;
    size_t limit;
    FileReadStatus status;
    std::string bytes;
    // True when the file goes on past the limit. The five-byte file read with limit 5 gives false,
    // with limit 4 it gives true and the first four bytes.
    bool longer;
    std::string kind;
  } cases[] = {
      {"five", 5, FileReadStatus::Read, "12345", false, ""},
      {"five", 4, FileReadStatus::Read, "1234", true, ""},
      {"five", 0, FileReadStatus::Read, "", true, ""},
      {"link", 9, FileReadStatus::Read, "12345", false, ""},  // links are followed
      {"fifo", 9, FileReadStatus::NotRegular, "", false, "a FIFO"},
      {"zero", 9, FileReadStatus::NotRegular, "", false, "a device"},
      {".", 9, FileReadStatus::NotRegular, "", false, "a directory"},
      {"none", 9, FileReadStatus::Missing, "", false, ""},
      {"dangling", 9, FileReadStatus::Missing, "", false, ""},
  };
  for (const auto& c : cases) {
    // Names the failing row, since several rows share one file and differ only in the limit.
    SCOPED_TRACE(c.name + " limit " + std::to_string(c.limit));
    const FileRead read = ReadRegularFile(dir + "/" + c.name, c.limit);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.bytes, c.bytes);
    EXPECT_EQ(read.longer, c.longer);
    EXPECT_EQ(read.kind, c.kind);
  }
}

// A FIFO is refused without becoming its reader even for a moment: a writer waiting on it (as
// the runner's script writer does) must go on waiting for the reader it is writing for, not
// write into a pipe that is closed again at once.
TEST(ReadRegularFile, RefusesAFifoWithoutLettingItsWaitingWriterThrough) {
  const std::string fifo = MakeScratchDir("regular-fifo") + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> opened{false};
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    opened = true;
    if (fd >= 0) close(fd);
  });
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(ReadRegularFile(fifo, 9).status, FileReadStatus::NotRegular);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(opened) << "the refusal opened the FIFO and let its writer through";
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // let it go
  writer.join();
  if (reader >= 0) close(reader);
  EXPECT_TRUE(opened);
}

}  // namespace
