// Reading the runner's key script a line at a time as the play goes on: besides a regular file
// it may come from a pipe, a FIFO, a terminal or standard input (the game's own data files are
// regular files only). Only the line being taken is kept; a comment or blank line of any length
// costs nothing. Opening it and going back to its start are each system's (script_open.cpp on
// Linux, windows/script_open_windows.cpp on Windows).
#include "app/runner/script_input.h"

#include <string>

#include "platform/regular_file.h"

namespace {

constexpr size_t kBlockBytes = 16384;

}  // namespace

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
