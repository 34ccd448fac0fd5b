// Opening a file without blocking, checking what it is, and reading a bounded part of it.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileRead Refusal(int error) {
  FileRead result;
  result.status = error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Refused;
  result.reason = std::strerror(error);
  return result;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, size_t limit) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. It has no
  // effect on reading a regular file.
  Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return Refusal(errno);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return Refusal(errno);
  FileRead result;
  if (!S_ISREG(info.st_mode)) {
    result.status = FileReadStatus::NotRegular;
    result.kind = KindOf(info.st_mode);
    return result;
  }
  // One byte past the limit tells a file that holds more from one that ends there.
  char block[8192];
  while (result.bytes.size() <= limit) {
    const size_t want = std::min(sizeof block, limit + 1 - result.bytes.size());
    const ssize_t got = read(file.get(), block, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Refusal(errno);
    if (got == 0) break;
    result.bytes.append(block, static_cast<size_t>(got));
  }
  if (result.bytes.size() > limit) {
    result.bytes.resize(limit);
    result.longer = true;
  }
  return result;
}
