// The tool's file primitives on Linux: the checks before a write, a new file written whole and
// synced, a folder's entries synced after renames in it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/output_file.h"
#include "kit/tool_error.h"
#include "platform/regular_file.h"
#include "platform/utf8_path.h"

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
}  // namespace

void CheckOutputPath(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    ToolFail(Utf8Path(path) + ": is " + FileKindOf(info.st_mode) + "; the tool writes only files");
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (stat(folder.c_str(), &info) != 0) {
    ToolFail(Utf8Path(path) + ": cannot write into " + Utf8Path(folder) + ": " +
             std::strerror(errno));
  }
  if (!S_ISDIR(info.st_mode)) {
    ToolFail(Utf8Path(path) + ": " + Utf8Path(folder) + " is no directory");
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
  if (fd < 0) WriteFailed(Utf8Path(path), errno);
  const bool synced = fsync(fd) == 0;
  const int error = errno;
  close(fd);
  // Some file systems cannot sync a directory; its renames are then as safe as they get.
  if (!synced && error != EINVAL && error != EROFS) WriteFailed(Utf8Path(path), error);
}
