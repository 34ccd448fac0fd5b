// Reading the runner's key script: it is read once from start to end, so besides a regular file
// it may come from a pipe, a FIFO or standard input (the game's own data files, read again and
// again, are regular files only).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/replay.h"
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

// A script that is not a regular file: a FIFO is opened again, this time waiting for its writer
// (as any reader of a FIFO does), and a terminal is read as it is. Directories, sockets and other
// devices are refused.
bool ReadStream(const std::string& path, const FileRead& refusal, std::string& text,
                const std::string& shown, std::string& problem) {
  int flags = O_RDONLY | O_CLOEXEC;
  if (refusal.kind == "a device") {
    const FileDescriptor probe(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (probe.get() < 0 || !isatty(probe.get())) {
      problem = shown + "is a device, not a file";
      return false;
    }
    flags |= O_NOCTTY;
  } else if (refusal.kind != "a FIFO") {
    problem = shown + "is " + refusal.kind + ", not a file";
    return false;
  }
  const FileDescriptor stream(open(path.c_str(), flags));
  if (stream.get() < 0) {
    problem = shown + "cannot be read (" + std::strerror(errno) + ")";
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
  FileDescriptor file;
  FileRead refusal;
  switch (OpenRegularFile(path, file, refusal)) {
    case FileReadStatus::Read:
      return ReadToEnd(file.get(), text, shown, problem);
    case FileReadStatus::Missing:
      problem = shown + "no such file";
      return false;
    case FileReadStatus::NotRegular:
      return ReadStream(path, refusal, text, shown, problem);
    case FileReadStatus::Refused:
      problem = shown + "cannot be read (" + refusal.reason + ")";
      return false;
  }
  return false;
}
