// Reading a file whole, but only a regular file and only up to a bound: a FIFO, a device or a
// directory in its place is refused without blocking, and an endless or huge file is never read
// past what the reader can use.
#pragma once

#include <cstddef>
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

// Opens `path` (following links) without waiting on it, refuses anything but a regular file, and
// reads at most `limit` bytes.
FileRead ReadRegularFile(const std::string& path, size_t limit);
