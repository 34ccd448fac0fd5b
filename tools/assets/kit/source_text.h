// Reading the plain-text asset sources: whole lines with their numbers, comment and blank tests,
// and splitting a line into words.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/output_file.h"

struct SourceLine {
  int number = 0;  // from 1
  std::string text;
};

struct SourceFile {
  std::string path;  // as shown in messages
  std::vector<SourceLine> lines;
};

// Every line of the file (CR LF or LF ends); a missing file is a ToolError.
SourceFile ReadSourceFile(const std::string& path);
// True for a line holding only blanks, or whose first non-blank character is '#'.
bool IsCommentOrBlank(std::string_view text);
bool IsBlank(std::string_view text);
// The blank-separated words of a line.
std::vector<std::string> SplitWords(std::string_view text);
// A whole decimal number (optional minus sign); false when `text` is anything else.
bool ParseInt(std::string_view text, long& value);
// The most the tool reads of a text source or any other input but a PNG: the largest source it
// ships is 43 KB, and a map of the largest size the game holds is under 200 KB even as Tiled XML.
constexpr size_t kLargestSource = 4u << 20;
// The bytes of `path` when it is a regular file of at most `limit` bytes; anything else (missing,
// a FIFO, a device, a directory, larger, unreadable) stops the tool naming the file and saying
// what it was to be read as (`what`: "source", "PNG").
std::string ReadToolInput(const std::string& path, size_t limit, const std::string& what);
// Reads a file's bytes whole; false when nothing is there, a ToolError when it is no regular
// file, holds more than kLargestSource bytes or cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Replaces `path` with `bytes` whole (staged beside it, synced, renamed over it); a path that is
// not a regular file is refused, and a failed write leaves whatever was there.
void WriteFileBytes(const std::string& path, const std::string& bytes);
