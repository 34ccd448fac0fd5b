// Reading the plain-text asset sources line by line.
#include "source_text.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tool_error.h"

namespace fs = std::filesystem;

// Gives the asset readers their text as numbered lines, words and numbers, and moves whole files
// in and out. ReadSourceFile builds on ReadFileBytes, which returns false for an absent file and
// stops the tool for an unusable one. Blank and comment lines are kept, so numbers match the
// user's file. StagedFile serves writers that must not leave a half-written target.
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
    // `end` is one past the word, and the next search starts there: " a  bc" gives "a" and "bc".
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
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" fails on the end test; an
  // overflow fails on the error code and leaves `value` unchanged.
  return error == std::errc() && end == text.data() + text.size();
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  // Only a regular file is opened: a FIFO would block the tool for ever, and a directory would
  // read as an empty file.
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    return false;
  }
  if (!fs::is_regular_file(status)) {
    ToolFail(path + ": not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ToolFail(path + ": cannot read the file");
  }
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return true;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  fs::path target(path);
  // A bare file name has no parent folder to create.
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path());
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    ToolFail(path + ": cannot write the file");
  }
}

// The staged name stays in the target's folder, so the rename does not cross file systems; the
// process id keeps two runs apart, as in "a.dat.new-42".
StagedFile::StagedFile(const fs::path& to)
    : target(to), staged(to.string() + ".new-" + std::to_string(getpid())) {}

// After a successful move nothing is left under the staged name. Errors are swallowed because a
// destructor must not throw.
StagedFile::~StagedFile() {
  std::error_code ignored;
  fs::remove(staged, ignored);
}

// Call once the staged file is written and closed. A failed rename throws, and the destructor then
// removes the staged copy.
void StagedFile::MoveIntoPlace() const { fs::rename(staged, target); }
