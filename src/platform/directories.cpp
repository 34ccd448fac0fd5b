// The start and current directories, and the names error lines give files from them.
#include "platform/directories.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/error_line.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

bool gDirectoriesSet = false;
std::string gStartDirectory;
std::string gCurrentDirectory;
bool gAnyFileFound = false;

std::string Normalised(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  absolute = absolute.lexically_normal();
  // No separator at the end, but for the root's own ("/", or "C:\\" on Windows).
  if (absolute.has_relative_path() && !absolute.has_filename()) absolute = absolute.parent_path();
  return Utf8Path(absolute);
}

void EnsureDirectories() {
  if (gDirectoriesSet) return;
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  gStartDirectory = Normalised(ec ? fs::path("/") : here);
  gCurrentDirectory = gStartDirectory;
  gDirectoriesSet = true;
}

// The current directory from the start directory ("tiles"), "." for the start directory itself,
// empty or starting with ".." once the current directory lies outside it.
std::string FromStart() {
  EnsureDirectories();
  return Utf8Path(
      PathFromUtf8(gCurrentDirectory).lexically_relative(PathFromUtf8(gStartDirectory)));
}

bool OutsideStart(const std::string& relative) {
  return relative.empty() || relative.starts_with("..");
}

}  // namespace

const std::string& CurrentDirectory() {
  EnsureDirectories();
  return gCurrentDirectory;
}

void SetStartDirectory(const std::string& path) {
  gStartDirectory = Normalised(PathFromUtf8(path));
  gCurrentDirectory = gStartDirectory;
  gDirectoriesSet = true;
  gAnyFileFound = false;
}

void EnterDirectory(std::string_view path) {
  EnsureDirectories();
  gCurrentDirectory = Normalised(PathFromUtf8(path));
}

void ReturnToStartDirectory() {
  EnsureDirectories();
  gCurrentDirectory = gStartDirectory;
  gAnyFileFound = false;
}

void NoteFileFound() { gAnyFileFound = true; }

bool AnyFileFound() { return gAnyFileFound; }

std::string ShownName(std::string_view name) {
  std::string text = EscapeNonPrintable(name);
  std::replace(text.begin(), text.end(), '\\', '/');
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const std::string relative = FromStart();
  if (text.starts_with("/")) return text;
  if (OutsideStart(relative))
    return gCurrentDirectory == "/" ? "/" + text : gCurrentDirectory + "/" + text;
  return relative == "." ? text : relative + "/" + text;
}

std::string LookedIn() { return OutsideStart(FromStart()) ? gCurrentDirectory : gStartDirectory; }
