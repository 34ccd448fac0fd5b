// Reading the runner's key script: it is read once from start to end, so besides a regular file
// it may come from a pipe, a FIFO, a terminal or standard input (the game's own data files are
// regular files only).
#include "app/runner/script_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error_line.h"
#include "platform/regular_file.h"

namespace {

// Reads `fd` to its end into `text`, at most kMaxScriptBytes; false with `problem` set when the
// stream fails or holds more.
bool ReadToEnd(int fd, std::string& text, const std::string& shown, std::string& problem) {
  std::string reason;
  while (text.size() <= kMaxScriptBytes) {
    const long got = ReadBlock(fd, kMaxScriptBytes + 1 - text.size(), text, reason);
    if (got < 0) {
      problem = shown + "cannot be read (" + reason + ")";
      return false;
    }
    if (got == 0) return true;
  }
  problem = shown + "longer than " + std::to_string(kMaxScriptBytes) + " bytes";
  return false;
}

// A FIFO is opened waiting for its writer, as any reader of one does (opened without waiting,
// it would read as empty before the writer came, and a writer that came and went meanwhile
// would leave nothing for a second open to wait for). A terminal is read as it is.
bool ReadStream(const std::string& path, const struct stat& info, std::string& text,
                const std::string& shown, std::string& problem) {
  const bool fifo = S_ISFIFO(info.st_mode);
  const FileDescriptor stream(
      open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (fifo ? 0 : O_NONBLOCK)));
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
  return ReadToEnd(stream.get(), text, shown, problem);
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string& problem) {
  text.clear();
  if (path == "-") {
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) == 0 && S_ISDIR(info.st_mode)) {
      problem = "script from standard input: is a directory, not a file";
      return false;
    }
    return ReadToEnd(STDIN_FILENO, text, "script from standard input: ", problem);
  }
  const std::string shown = "script " + EscapeNonPrintable(path) + ": ";
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
    return ReadStream(path, info, text, shown, problem);
  }
  FileDescriptor file;
  FileRead refusal;
  switch (OpenRegularFile(path, file, refusal)) {
    case FileReadStatus::Read: return ReadToEnd(file.get(), text, shown, problem);
    case FileReadStatus::Missing: problem = shown + "no such file"; return false;
    case FileReadStatus::NotRegular:
      problem = shown + "is " + refusal.kind + ", not a file";
      return false;
    case FileReadStatus::Refused:
      problem = shown + "cannot be read (" + refusal.reason + ")";
      return false;
  }
  return false;
}
