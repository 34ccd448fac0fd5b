// Reading a file whole, but only a regular file and only up to a bound: a FIFO, a device or a
// directory in its place is refused without blocking, and an endless or huge file is never read
// past what the reader can use. A file can also be kept open and read a block at a time, as far
// as its reader needs.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileReadStatus {
  Read,        // `bytes` holds the file's first bytes, at most the limit
  Missing,     // no such file (or a dangling link)
  NotRegular,  // a directory, FIFO, device or socket; `kind` says which
  Refused,     // it exists but may not be opened or read
};

struct FileRead {
  FileReadStatus status = FileReadStatus::Read;
  std::string bytes;
  bool longer = false;  // the file holds more than the limit
  std::string kind;     // "a directory", "a FIFO", "a device", "a socket"
  std::string reason;   // for Refused: the system's words
};

// What a file of type `mode` (st_mode) that is no regular file is, in words: "a directory",
// "a FIFO", "a device", "a socket", or else "not a regular file".
std::string FileKindOf(mode_t mode);

// Opens `path` (following links) without waiting on it, refuses anything but a regular file, and
// reads at most `limit` bytes.
FileRead ReadRegularFile(const std::string& path, size_t limit);

// A file descriptor closed with its owner.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  void reset();

 private:
  int fd_ = -1;
};

// Opens `path` as ReadRegularFile does and reads nothing yet: on FileReadStatus::Read, `file`
// holds the open descriptor; otherwise `refusal` says why not (its `bytes` stay empty).
FileReadStatus OpenRegularFile(const std::string& path, FileDescriptor& file, FileRead& refusal);
// Appends at most `most` bytes from `fd` to `bytes`, waiting for them when `fd` is a pipe. Gives
// the number appended (0 at the end of the file), or -1 with `reason` set when reading failed.
long ReadBlock(int fd, size_t most, std::string& bytes, std::string& reason);
// Reads at most `most` bytes from `fd` at the file offset `offset` into `bytes`, replacing what
// it held, without moving the file's own position (so several readers can share one file). Gives
// the number read (0 at the end of the file), or -1 with `reason` set when reading failed.
long ReadBlockAt(int fd, int64_t offset, size_t most, std::string& bytes, std::string& reason);
