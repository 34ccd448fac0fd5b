// Locking a folder on Windows: LockFileEx on its lock file ".glimmerbrand-lock", exclusive for a
// build or an import, shared for exports, shared within the process. The lock file is made
// hidden and is deleted with the last handle to it, a killed run's too.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/folder_lock.h"
#include "kit/tool_error.h"
#include "platform/utf8_path.h"
#include "platform/windows/windows_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kLockFile = L".glimmerbrand-lock";

// A folder this process holds the lock of, by its full path (Windows compares names without
// regard to case, as the folder's own file system does).
struct HeldLock {
  std::wstring folder;
  HANDLE file = INVALID_HANDLE_VALUE;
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

HANDLE TakeLock(const fs::path& folder, LockMode mode) {
  const fs::path lockPath = folder / kLockFile;
  HANDLE file =
      CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A lock file being deleted by the run that held it, which is ending.
    if (error == ERROR_ACCESS_DENIED &&
        GetFileAttributesW(lockPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
      HeldByAnother(folder);
    }
    ToolFail(Utf8Path(folder) + ": cannot open its lock file: " + SystemMessage(error));
  }
  OVERLAPPED whole{};
  const DWORD flags =
      LOCKFILE_FAIL_IMMEDIATELY | (mode == LockMode::kAlone ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (!LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) HeldByAnother(folder);
    ToolFail(Utf8Path(folder) + ": cannot lock its lock file: " + SystemMessage(error));
  }
  return file;
}

}  // namespace

fs::path LockedFolderFor(const fs::path& target) {
  fs::path folder = target.parent_path();
  if (folder.filename() == "tiles" || folder.filename() == "maps") folder = folder.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

FolderLock::FolderLock(const fs::path& folder, LockMode mode) {
  std::error_code error;
  const fs::path full = fs::absolute(folder, error).lexically_normal();
  if (error || !fs::is_directory(full, error)) {
    ToolFail(Utf8Path(folder) + ": cannot lock the folder: it is no folder");
  }
  std::vector<HeldLock>& held = Held();
  for (held_ = 0; held_ < held.size(); ++held_) {
    HeldLock& lock = held[held_];
    if (lock.users > 0 &&
        CompareStringOrdinal(lock.folder.c_str(), -1, full.c_str(), -1, TRUE) == CSTR_EQUAL) {
      if (mode == LockMode::kAlone && lock.mode != LockMode::kAlone) {
        ToolFail(Utf8Path(folder) + ": locked for an export, then wanted for a build or an import");
      }
      ++lock.users;
      return;
    }
  }
  held.push_back(HeldLock{full.wstring(), TakeLock(full, mode), mode, 1});
}

FolderLock::~FolderLock() {
  HeldLock& lock = Held()[held_];
  if (--lock.users > 0) return;
  CloseHandle(lock.file);
  lock = HeldLock{};
}
