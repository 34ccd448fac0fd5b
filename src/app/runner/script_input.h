// Where the runner's key script comes from: a file, a pipe or FIFO, or standard input, read a
// line at a time as the play goes on.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

enum class ScriptRead { Line, End, Problem };

// A key script read a line at a time as the play goes on, from a regular file, a pipe or FIFO
// (also /dev/stdin or a shell's <(...)), or standard input for "-". Only the line being taken is
// kept: empty lines and comments are passed over whatever their length.
class ScriptStream {
 public:
  // False, with `problem` naming the path and why ("script s: is a directory, not a file"),
  // when the script cannot be opened.
  bool Open(const std::string& path, std::string& problem);
  // The next line that holds tokens (without its line end) and its number from 1. A read error
  // or a line longer than kMaxScriptLineBytes gives Problem, with `problem` saying so.
  ScriptRead NextLine(std::string& line, int& number, std::string& problem);
  // Back to the first line, for a script that can be read twice (a regular file): false else.
  bool Rewind();

 private:
  enum class LineKind { Blank, Comment, Tokens };
  bool Fill(std::string& problem);
  static void TakeLinePart(std::string_view part, std::string& line, LineKind& kind);

  FileDescriptor file_;
  std::string shown_;  // "script NAME: ", how problems name it
  off_t start_ = -1;   // where a script that can be read twice starts; -1 for a stream
  std::string block_;
  size_t at_ = 0;
  bool ended_ = false;
  int lineNumber_ = 0;
};
// Far more than any play needs (a recorded line is a dozen bytes), and a bound on what one line
// of an endless stream can cost.
constexpr size_t kMaxScriptLineBytes = size_t{16} << 20;
