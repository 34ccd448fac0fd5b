// Reading the runner's key script a line at a time as the play goes on: besides a regular file
// it may come from a pipe, a FIFO, a terminal or standard input (the game's own data files are
// regular files only). Only the line being taken is kept; a comment or blank line of any length
// costs nothing.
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

constexpr size_t kBlockBytes = 16384;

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

bool ScriptStream::Fill(std::string& problem) {
  if (ended_) return false;
  block_.clear();
  at_ = 0;
  std::string reason;
  const long got = ReadBlock(file_.get(), kBlockBytes, block_, reason);
  if (got < 0) problem = shown_ + "cannot be read (" + reason + ")";
  ended_ = got <= 0;
  return got > 0;
}

// The rest of the current line goes into `line` unless it is a comment; leading blanks are
// skipped, and the first other byte says which kind the line is.
void ScriptStream::TakeLinePart(std::string_view part, std::string& line, LineKind& kind) {
  if (kind == LineKind::Blank) {
    const size_t first = part.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    kind = part[first] == '#' ? LineKind::Comment : LineKind::Tokens;
    part.remove_prefix(first);
  }
  if (kind == LineKind::Tokens) line.append(part);
}

ScriptRead ScriptStream::NextLine(std::string& line, int& number, std::string& problem) {
  while (true) {
    line.clear();
    LineKind kind = LineKind::Blank;
    bool any = false;
    bool lineEnded = false;
    while (!lineEnded) {
      if (at_ >= block_.size() && !Fill(problem)) break;
      const std::string_view rest = std::string_view(block_).substr(at_);
      const size_t end = rest.find('\n');
      lineEnded = end != std::string_view::npos;
      TakeLinePart(rest.substr(0, end), line, kind);
      at_ += lineEnded ? end + 1 : rest.size();
      any = true;
      if (line.size() > kMaxScriptLineBytes) {
        problem = shown_ + "line " + std::to_string(lineNumber_ + 1) + " is longer than " +
                  std::to_string(kMaxScriptLineBytes) + " bytes";
        return ScriptRead::Problem;
      }
    }
    if (!problem.empty()) return ScriptRead::Problem;
    if (!any) return ScriptRead::End;
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (kind != LineKind::Tokens || line.find_first_not_of(" \t") == std::string::npos) continue;
    number = lineNumber_;
    return ScriptRead::Line;
  }
}
