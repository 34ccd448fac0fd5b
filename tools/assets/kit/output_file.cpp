// Staged writes and renames into place for every file the tool writes: the staged names, the
// sweep of leftovers and the move into place, over the system's primitives (output_file_posix.cpp
// on Linux, windows/output_file_windows.cpp on Windows).
#include "kit/output_file.h"

#include <charconv>
#include <string>

#include "kit/tool_error.h"
#include "kit/tool_system.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

bool IsStagedName(const std::string& name) {
  return name.size() > kStagingMark.size() + 1 && name.front() == '.' &&
         name.ends_with("." + std::string(kStagingMark));
}

// The process whose staged copy of `file` the name `name` is: 0 for the unnumbered name of older
// runs, -1 for a name that is no staged copy of `file`.
long StagedOwner(const std::string& name, const std::string& file) {
  const std::string prefix = "." + file + ".", suffix = std::string(kStagingMark);
  if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return -1;
  }
  const std::string middle =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (middle.empty()) return 0;
  long pid = 0;
  const auto [end, failed] = std::from_chars(middle.data(), middle.data() + middle.size() - 1, pid);
  const bool numbered = failed == std::errc() && end == middle.data() + middle.size() - 1 &&
                        middle.back() == '.' && pid > 0;
  return numbered ? pid : -1;
}

}  // namespace

fs::path StagedNameFor(const fs::path& target) {
  return target.parent_path() /
         PathFromUtf8("." + Utf8Path(target.filename()) + "." + std::to_string(OwnProcessId()) +
                      "." + std::string(kStagingMark));
}

void RemoveDeadStagedFiles(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string file = Utf8Path(target.filename());
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const long owner = StagedOwner(Utf8Path(it->path().filename()), file);
    if (owner == 0 || owner == OwnProcessId() || (owner > 0 && ProcessGone(owner))) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

int RemoveStagedLeftovers(const fs::path& directory) {
  std::error_code error;
  int removed = 0;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (IsStagedName(Utf8Path(it->path().filename())) && fs::remove_all(it->path(), error) > 0) {
      ++removed;
    }
  }
  return removed;
}

StagedFile::StagedFile(const fs::path& to)
    : target(to),
      staged(StagedNameFor(to)),
      lock_(LockedFolderFor(to), LockMode::kTogether),
      shown_(Utf8Path(staged), Utf8Path(target)) {
  CheckOutputPath(target);
  RemoveDeadStagedFiles(target);
}

StagedFile::~StagedFile() {
  if (!moved_) {
    std::error_code ignored;
    fs::remove(staged, ignored);
  }
}

void StagedFile::Write(std::string_view bytes) const {
  WriteNewFile(staged, bytes, Utf8Path(target));
}

void StagedFile::MoveIntoPlace() {
  if (std::string reason; !RenameOver(staged, target, reason)) {
    ToolFail(Utf8Path(target) + ": cannot write the file: " + reason);
  }
  moved_ = true;
}

void StagedFile::SyncFolder() const {
  SyncPath(target.has_parent_path() ? target.parent_path() : fs::path("."));
}
