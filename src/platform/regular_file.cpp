// Opening a file without blocking, checking what it is, and reading a bounded part of it.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

FileRead Refusal(int error, std::string reason = "") {
  FileRead result;
  result.status = error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Refused;
  result.reason = reason.empty() ? std::strerror(error) : std::move(reason);
  return result;
}

// What `info` says of a path that is no regular file, as a refusal.
FileReadStatus NotRegular(const struct stat& info, FileRead& refusal) {
  refusal = FileRead{};
  refusal.status = FileReadStatus::NotRegular;
  refusal.kind = FileKindOf(info.st_mode);
  return refusal.status;
}

}  // namespace

std::string FileKindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

int OpenOutputFile(const std::string& path, std::string& reason) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = fd < 0 ? std::strerror(errno) : "it is not a regular file";
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

std::string WriteIntoProblem(const std::string& path) {
  return access(path.c_str(), W_OK | X_OK) == 0 ? "" : std::strerror(errno);
}

FileReadStatus OpenRegularFile(const std::string& path, FileDescriptor& file, FileRead& refusal) {
  // A path that is plainly no regular file is refused without opening it: opening a FIFO, even
  // without waiting, makes this a reader of it, which lets a writer waiting there go on to write
  // into a pipe that is closed again at once, and what it wrote is lost to the reader it was for.
  struct stat named {};
  if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    return NotRegular(named, refusal);
  }
  // O_NONBLOCK: a path swapped for a FIFO since would otherwise wait for a writer for ever. It
  // has no effect on reading a regular file.
  FileDescriptor opened(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (opened.get() < 0 || fstat(opened.get(), &info) != 0) {
    refusal = Refusal(errno);
    return refusal.status;
  }
  if (!S_ISREG(info.st_mode)) return NotRegular(info, refusal);
  file = std::move(opened);
  return FileReadStatus::Read;
}

long ReadBlock(int fd, size_t most, std::string& bytes, std::string& reason) {
  char block[16384];
  while (true) {
    const ssize_t got = read(fd, block, std::min(sizeof block, most));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::strerror(errno);
      return -1;
    }
    bytes.append(block, static_cast<size_t>(got));
    return static_cast<long>(got);
  }
}

long ReadBlockAt(int fd, int64_t offset, size_t most, std::string& bytes, std::string& reason) {
  bytes.resize(most);
  while (true) {
    const ssize_t got = pread(fd, bytes.data(), most, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::strerror(errno);
      bytes.clear();
      return -1;
    }
    bytes.resize(static_cast<size_t>(got));
    return static_cast<long>(got);
  }
}

FileRead ReadRegularFile(const std::string& path, size_t limit) {
  FileDescriptor file;
  FileRead result;
  if (OpenRegularFile(path, file, result) != FileReadStatus::Read) return result;
  // One byte past the limit tells a file that holds more from one that ends there.
  while (result.bytes.size() <= limit) {
    const long got =
        ReadBlock(file.get(), limit + 1 - result.bytes.size(), result.bytes, result.reason);
    if (got < 0) return Refusal(EIO, result.reason);
    if (got == 0) break;
  }
  if (result.bytes.size() > limit) {
    result.bytes.resize(limit);
    result.longer = true;
  }
  return result;
}
