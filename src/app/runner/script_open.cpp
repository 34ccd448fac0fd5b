// Opening the runner's key script on Linux: a regular file, a FIFO (waited on for its writer), a
// terminal or standard input, and going back to the start of one that can be read twice.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/runner/script_input.h"
#include "platform/error_line.h"
#include "platform/regular_file.h"

namespace {

// A FIFO is opened waiting for its writer, as any reader of one does (opened without waiting,
// it would read as empty before the writer came, and a writer that came and went meanwhile
// would leave nothing for a second open to wait for). A terminal is read as it is.
bool OpenStream(const std::string& path, const struct stat& info, const std::string& shown,
                FileDescriptor& stream, std::string& problem) {
  const bool fifo = S_ISFIFO(info.st_mode);
  stream =
      FileDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (fifo ? 0 : O_NONBLOCK)));
  if (stream.get() < 0) {
    problem = shown + "cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat opened {};
  const bool same = fstat(stream.get(), &opened) == 0 && opened.st_ino == info.st_ino &&
                    opened.st_dev == info.st_dev;
  if (!same || (!fifo && (!isatty(stream.get()) || fcntl(stream.get(), F_SETFL, O_RDONLY) != 0))) {
    problem = shown + (same ? "is a device, not a file" : "changed while it was opened");
    return false;
  }
  return true;
}

}  // namespace

bool ScriptStream::Open(const std::string& path, std::string& problem) {
  if (path == "-") {
    shown_ = "script from standard input: ";
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) == 0 && S_ISDIR(info.st_mode)) {
      problem = "script from standard input: is a directory, not a file";
      return false;
    }
    file_ = FileDescriptor(fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
    // A file on standard input is played from where its reader stands, which is not always its
    // start.
    start_ = S_ISREG(info.st_mode) ? lseek(file_.get(), 0, SEEK_CUR) : -1;
    return true;
  }
  shown_ = "script " + EscapeNonPrintable(path) + ": ";
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
    return OpenStream(path, info, shown_, file_, problem);
  }
  FileRead refusal;
  switch (OpenRegularFile(path, file_, refusal)) {
    case FileReadStatus::Read: start_ = 0; return true;
    case FileReadStatus::Missing: problem = shown_ + "no such file"; return false;
    case FileReadStatus::NotRegular:
      problem = shown_ + "is " + refusal.kind + ", not a file";
      return false;
    case FileReadStatus::Refused:
      problem = shown_ + "cannot be read (" + refusal.reason + ")";
      return false;
  }
  return false;
}

bool ScriptStream::Rewind() {
  if (start_ < 0 || lseek(file_.get(), start_, SEEK_SET) != start_) return false;
  block_.clear();
  at_ = 0;
  ended_ = false;
  lineNumber_ = 0;
  return true;
}
