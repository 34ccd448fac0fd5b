// Reading the plain-text asset sources: whole lines with their numbers, comment and blank tests,
// and splitting a line into words.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
// Reads a file's bytes whole; false when nothing is there, a ToolError when it is no regular
// file or cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// A file written beside its target under a passing name, then renamed over it; removed unless
// it was moved into place, so a failure on the way leaves the target as it was.
struct StagedFile {
  std::filesystem::path target, staged;
  explicit StagedFile(const std::filesystem::path& to);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  void MoveIntoPlace() const;
};
