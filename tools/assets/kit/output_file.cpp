// Staged, synced writes and renames into place for every file the tool writes.
#include "kit/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

fs::path StagedNameFor(const fs::path& target) {
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::string(kStagingMark));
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
    : target(to), staged(StagedNameFor(to)), shown_(staged.string(), target.string()) {
  CheckOutputPath(target);
  std::error_code ignored;
  fs::remove(staged, ignored);  // left by a run that was killed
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

DirectoryLock::DirectoryLock(const fs::path& directory)
    : fd_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) {
    ToolFail(directory.string() + ": cannot open the directory: " + std::strerror(errno));
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    close(fd_);
    ToolFail(directory.string() + ": another build or import is writing it");
  }
}

DirectoryLock::~DirectoryLock() { close(fd_); }
