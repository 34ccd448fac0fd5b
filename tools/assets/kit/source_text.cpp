// Reading the plain-text asset sources line by line.
#include "kit/source_text.h"

#include <charconv>
#include <filesystem>
#include <sstream>

#include "kit/tool_error.h"
#include "platform/regular_file.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

// Moves whole files between disk and memory and cuts text into lines, words and numbers. Reads
// pass through ReadRegularFile with a byte limit, then Checked, which turns a bad status into a
// ToolError; ReadFileBytes reports a missing file as false, which ReadSourceFile makes an error.
// Carriage returns are stripped here because the word and blank tests know only spaces and tabs.
SourceFile ReadSourceFile(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    SourceError(path, 0, "no such file");
  }
  SourceFile file{path, {}};
  std::istringstream in(bytes);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') {
      text.pop_back();
    }
    file.lines.push_back({number, text});
  }
  return file;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsCommentOrBlank(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos || text[first] == '#';
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) {
      break;
    }
    // The word ends at the next blank or at the end of the text: "  ab\tc" gives "ab" from 2 to 4,
    // then "c".
    size_t end = text.find_first_of(" \t", at);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

bool ParseInt(std::string_view text, long& value) {
  if (text.empty()) {
    return false;
  }
  // "12x" stops at the x and is refused, yet `value` already holds 12; an overflowing number
  // leaves `value` unchanged. A leading plus or blank is refused too.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

namespace {

// The bytes a bounded read gave, or the tool stopped naming the file.
std::string Checked(FileRead read, const std::string& path, size_t limit, const std::string& what) {
  // ToolFail throws, so no case falls through into the next.
  switch (read.status) {
    case FileReadStatus::Missing: ToolFail(path + ": no such file");
    case FileReadStatus::NotRegular: ToolFail(path + ": not a regular file");
    case FileReadStatus::Refused: ToolFail(path + ": cannot read the file: " + read.reason);
    case FileReadStatus::Read: break;
  }
  if (read.longer) {
    ToolFail(path + ": holds more than " + std::to_string(limit) + " bytes, the most a " + what +
             " may");
  }
  return std::move(read.bytes);
}

}  // namespace

std::string ReadToolInput(const std::string& path, size_t limit, const std::string& what) {
  return Checked(ReadRegularFile(path, limit), path, limit, what);
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  // Only a regular file is opened, never waiting on a FIFO, and never read past the bound.
  FileRead read = ReadRegularFile(path, kLargestSource);
  // Tested before Checked, which would throw for a missing file; `bytes` stays untouched.
  if (read.status == FileReadStatus::Missing) {
    return false;
  }
  bytes = Checked(std::move(read), path, kLargestSource, "source");
  return true;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  const fs::path target = PathFromUtf8(path);
  // The folder must exist before StagedFile locks it; a bare file name has no parent to create.
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path());
  }
  // Holds the folder lock until return; if a later step throws before the rename, its destructor
  // removes the staged copy.
  StagedFile staged(target);
  staged.Write(bytes);
  staged.MoveIntoPlace();
  staged.SyncFolder();
}
