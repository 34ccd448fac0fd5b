// Staged, synced writes and renames into place for every file the tool writes.
#include "kit/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "kit/tool_error.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace {

// Writes all of `bytes` to `fd`; false with errno set on the first failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

[[noreturn]] void WriteFailed(const std::string& shown, int error) {
  ToolFail(shown + ": cannot write the file: " + std::strerror(error));
}

bool IsStagedName(const std::string& name) {
  return name.size() > kStagingMark.size() + 1 && name.front() == '.' &&
         name.ends_with("." + std::string(kStagingMark));
}

}  // namespace

void CheckOutputPath(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    ToolFail(path.string() + ": is " + FileKindOf(info.st_mode) + "; the tool writes only files");
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (stat(folder.c_str(), &info) != 0) {
    ToolFail(path.string() + ": cannot write into " + folder.string() + ": " +
             std::strerror(errno));
  }
  if (!S_ISDIR(info.st_mode)) {
    ToolFail(path.string() + ": " + folder.string() + " is no directory");
  }
}

void WriteNewFile(const fs::path& path, std::string_view bytes, const std::string& shown) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) WriteFailed(shown, errno);
  // The data reaches the disk before any rename makes it the file the game reads.
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const int error = errno;
  if (close(fd) != 0 && written) {
    const int closeError = errno;
    unlink(path.c_str());
    WriteFailed(shown, closeError);
  }
  if (!written) {
    unlink(path.c_str());
    WriteFailed(shown, error);
  }
}

void SyncPath(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) WriteFailed(path.string(), errno);
  const bool synced = fsync(fd) == 0;
  const int error = errno;
  close(fd);
  // Some file systems cannot sync a directory; its renames are then as safe as they get.
  if (!synced && error != EINVAL && error != EROFS) WriteFailed(path.string(), error);
}

namespace {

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
  return target.parent_path() / ("." + target.filename().string() + "." + std::to_string(getpid()) +
                                 "." + std::string(kStagingMark));
}

void RemoveDeadStagedFiles(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string file = target.filename().string();
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const long owner = StagedOwner(it->path().filename().string(), file);
    if (owner == 0 || owner == getpid() ||
        (owner > 0 && kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

int RemoveStagedLeftovers(const fs::path& directory) {
  std::error_code error;
  int removed = 0;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (IsStagedName(it->path().filename().string()) && fs::remove_all(it->path(), error) > 0) {
      ++removed;
    }
  }
  return removed;
}

StagedFile::StagedFile(const fs::path& to)
    : target(to),
      staged(StagedNameFor(to)),
      lock_(LockedFolderFor(to), LockMode::kTogether),
      shown_(staged.string(), target.string()) {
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
  WriteNewFile(staged, bytes, target.string());
}

void StagedFile::MoveIntoPlace() {
  if (rename(staged.c_str(), target.c_str()) != 0) {
    WriteFailed(target.string(), errno);
  }
  moved_ = true;
}

void StagedFile::SyncFolder() const {
  SyncPath(target.has_parent_path() ? target.parent_path() : fs::path("."));
}
