// The file the window records a play into, written with the system's own calls so a FIFO or a
// device is refused instead of waited on, and a failed start can tell a file it made from one
// that was there before.
#include "app/window/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/error_line.h"
#include "platform/regular_file.h"

RecordingFile::RecordingFile(const std::string& path) {
  // Kept absolute: the program changes into the start directory after opening it.
  std::error_code ignored;
  path_ = std::filesystem::absolute(path, ignored).string();
  const std::string shown = "cannot write --record " + EscapeNonPrintable(path) + ": ";
  // O_NONBLOCK: opening a FIFO that has no reader fails at once instead of waiting for one. The
  // file is made only when nothing is there, so that a failed start knows whether it made it.
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  made_ = fd_ >= 0;
  if (fd_ < 0 && errno == EEXIST) {
    fd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  if (fd_ < 0) {
    problem_ = shown + (errno == ENXIO ? "it is a FIFO; a recording is a regular file"
                                       : std::string(std::strerror(errno)));
    return;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem_ = shown + "it is " + FileKindOf(info.st_mode) + "; a recording is a regular file";
    close(fd_);
    fd_ = -1;
  }
}

RecordingFile::~RecordingFile() {
  if (fd_ >= 0) close(fd_);
}

bool RecordingFile::Start() { return ftruncate(fd_, 0) == 0; }

bool RecordingFile::Append(std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = write(fd_, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    text.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

bool RecordingFile::Finish() {
  const bool synced = fsync(fd_) == 0;
  const int error = errno;
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  if (!synced) errno = error;
  return synced && closed;
}

void RecordingFile::Abandon() {
  if (fd_ < 0) return;
  struct stat opened {
  }, there{};
  const bool same = fstat(fd_, &opened) == 0 && stat(path_.c_str(), &there) == 0 &&
                    opened.st_dev == there.st_dev && opened.st_ino == there.st_ino;
  if (made_ && same) unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
}
