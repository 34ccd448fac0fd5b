// Locking a folder with flock, on the folder or on a lock file in it, shared within the process.
#include "kit/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "kit/tool_error.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockFile = ".glimmerbrand-lock";

// A folder this process holds the lock of; flock locks belong to an open file, so a second
// open of the same folder in this process would be refused by the first.
struct HeldLock {
  dev_t device = 0;
  ino_t inode = 0;
  int folderFd = -1;  // -1 when the lock is held on the lock file alone
  int fileFd = -1;    // -1 when there is no lock file
  LockMode mode = LockMode::kAlone;
  int users = 0;
};

std::vector<HeldLock>& Held() {
  static std::vector<HeldLock> held;
  return held;
}

[[noreturn]] void HeldByAnother(const fs::path& folder) {
  ToolFail(Utf8Path(folder) +
           ": held by another build, import or export writing it; try again when it is done");
}

// Opens the lock file of `folder`, made when `create`; -1 when it is not there (and not made).
int OpenLockFile(const fs::path& folder, bool create, int& error) {
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  const int fd = open((folder / kLockFile).c_str(), flags, 0644);
  error = fd < 0 ? errno : 0;
  return fd;
}

// Locks the open file `fd` of `folder` or stops the tool; gives false with `error` set for a
// failure that is not another's lock.
bool LockOrHeld(int fd, const fs::path& folder, LockMode mode, int& error) {
  const int operation = mode == LockMode::kAlone ? LOCK_EX : LOCK_SH;
  if (flock(fd, operation | LOCK_NB) == 0) return true;
  error = errno;
  if (error == EWOULDBLOCK) {
    close(fd);
    HeldByAnother(folder);
  }
  return false;
}

// Takes the lock of a lock file that is already there, besides the folder's own.
int LockExistingFile(const fs::path& folder, LockMode mode) {
  int error = 0;
  const int fd = OpenLockFile(folder, false, error);
  if (fd < 0) {
    if (error == ENOENT) return -1;
    ToolFail(Utf8Path(folder / kLockFile) + ": cannot open the lock file: " + std::strerror(error));
  }
  if (!LockOrHeld(fd, folder, mode, error)) {
    close(fd);
    ToolFail(Utf8Path(folder / kLockFile) + ": cannot lock the lock file: " + std::strerror(error));
  }
  return fd;
}

// Takes the lock on the lock file alone, after the folder itself could not be locked for
// `folderError`.
int LockFileInstead(const fs::path& folder, LockMode mode, int folderError) {
  const std::string why = "cannot lock the folder (" + std::string(std::strerror(folderError)) +
                          ") nor its lock file " + kLockFile + " (";
  int error = 0;
  const int fd = OpenLockFile(folder, true, error);
  if (fd < 0) ToolFail(Utf8Path(folder) + ": " + why + std::strerror(error) + ")");
  if (!LockOrHeld(fd, folder, mode, error)) {
    close(fd);
    ToolFail(Utf8Path(folder) + ": " + why + std::strerror(error) + ")");
  }
  return fd;
}

HeldLock TakeLock(const fs::path& folder, const struct stat& info, LockMode mode) {
  HeldLock lock{info.st_dev, info.st_ino, -1, -1, mode, 1};
  lock.folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.folderFd < 0) {
    ToolFail(Utf8Path(folder) + ": cannot open the folder to lock it: " + std::strerror(errno));
  }
  int error = 0;
  if (LockOrHeld(lock.folderFd, folder, mode, error)) {
    lock.fileFd = LockExistingFile(folder, mode);
    return lock;
  }
  close(lock.folderFd);
  lock.folderFd = -1;
  lock.fileFd = LockFileInstead(folder, mode, error);
  return lock;
}

}  // namespace

fs::path LockedFolderFor(const fs::path& target) {
  fs::path folder = target.parent_path();
  if (folder.filename() == "tiles" || folder.filename() == "maps") folder = folder.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

FolderLock::FolderLock(const fs::path& folder, LockMode mode) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) {
    ToolFail(Utf8Path(folder) + ": cannot lock the folder: " + std::strerror(errno));
  }
  std::vector<HeldLock>& held = Held();
  for (held_ = 0; held_ < held.size(); ++held_) {
    HeldLock& lock = held[held_];
    if (lock.users > 0 && lock.device == info.st_dev && lock.inode == info.st_ino) {
      if (mode == LockMode::kAlone && lock.mode != LockMode::kAlone) {
        ToolFail(Utf8Path(folder) + ": locked for an export, then wanted for a build or an import");
      }
      ++lock.users;
      return;
    }
  }
  held.push_back(TakeLock(folder, info, mode));
}

FolderLock::~FolderLock() {
  HeldLock& lock = Held()[held_];
  if (--lock.users > 0) return;
  if (lock.fileFd >= 0) close(lock.fileFd);
  if (lock.folderFd >= 0) close(lock.folderFd);
  lock = HeldLock{};
}
