// The tool's staged writes on Windows: each file written whole beside its target through the
// wide API, flushed to the disk, then renamed over the target in one step with write-through,
// so a kill at any moment leaves every target either as it was or as it is meant to be. The
// data directory is locked with LockFileEx on a lock file that goes with the last handle.
#include <windows.h>

#include <string>

#include "output_file.h"
#include "platform/utf8_path.h"
#include "platform/windows/windows_text.h"
#include "tool_error.h"
#include "tool_system.h"

namespace fs = std::filesystem;

namespace {

// The lock file a build or an import holds in the data directory while it writes there.
constexpr const wchar_t* kLockName = L".glimmerbrand-lock";

[[noreturn]] void WriteFailed(const std::string& shown, DWORD error) {
  ToolFail(shown + ": cannot write the file: " + SystemMessage(error));
}

bool IsStagedName(const std::string& name) {
  return name.size() > kStagingMark.size() + 1 && name.front() == '.' &&
         name.ends_with("." + std::string(kStagingMark));
}

std::string Shown(const fs::path& path) { return Utf8Path(path); }

// What is at `path` when it is no regular file ("a directory", "a device", "a FIFO"), else
// empty (a regular file, or nothing there).
std::string NonFileKind(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return "a directory";
  }
  // Device names (NUL, CON, COM1, ...) open anywhere; what they open is no disk file.
  HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const DWORD type = GetFileType(handle);
  CloseHandle(handle);
  if (type == FILE_TYPE_PIPE) return "a FIFO";
  return type == FILE_TYPE_DISK ? std::string{} : "a device";
}

}  // namespace

void CheckOutputPath(const fs::path& path) {
  if (const std::string kind = NonFileKind(path); !kind.empty()) {
    ToolFail(Shown(path) + ": is " + kind + "; the tool writes only files");
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    ToolFail(Shown(path) + ": cannot write into " + Shown(folder) + ": " +
             SystemMessage(GetLastError()));
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ToolFail(Shown(path) + ": " + Shown(folder) + " is no directory");
  }
}

void WriteNewFile(const fs::path& path, std::string_view bytes, const std::string& shown) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (handle == INVALID_HANDLE_VALUE) WriteFailed(shown, GetLastError());
  bool written = true;
  while (written && !bytes.empty()) {
    DWORD wrote = 0;
    const DWORD size = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
    written = WriteFile(handle, bytes.data(), size, &wrote, nullptr) && wrote > 0;
    bytes.remove_prefix(wrote);
  }
  // The data reaches the disk before any rename makes it the file the game reads.
  written = written && FlushFileBuffers(handle);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!written) {
    DeleteFileW(path.c_str());
    WriteFailed(shown, error);
  }
}

void SyncPath(const fs::path& path) {
  // A directory's entries cannot be flushed on Windows; the renames into it are made with
  // MOVEFILE_WRITE_THROUGH instead, which returns once they are on the disk.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) WriteFailed(Shown(path), GetLastError());
  const bool flushed = FlushFileBuffers(handle);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!flushed) WriteFailed(Shown(path), error);
}

fs::path StagedNameFor(const fs::path& target) {
  std::string name = ".";
  name += Utf8Path(target.filename());
  name += '.';
  name += kStagingMark;
  return target.parent_path() / PathFromUtf8(name);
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
    : target(to), staged(StagedNameFor(to)), shown_(Shown(staged), Shown(target)) {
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

void StagedFile::Write(std::string_view bytes) const { WriteNewFile(staged, bytes, Shown(target)); }

void StagedFile::MoveIntoPlace() {
  if (std::string reason; !RenameOver(staged, target, reason)) {
    ToolFail(Shown(target) + ": cannot write the file: " + reason);
  }
  moved_ = true;
}

void StagedFile::SyncFolder() const {
  SyncPath(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

DirectoryLock::DirectoryLock(const fs::path& directory) : fd_(-1) {
  // The lock file is deleted with the last handle to it, a killed run's too.
  const fs::path lockPath = directory / kLockName;
  HANDLE handle =
      CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED &&
        GetFileAttributesW(lockPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
      // Being deleted by the run that held it, which is ending.
      ToolFail(Shown(directory) + ": another build or import is writing it");
    }
    ToolFail(Shown(directory) + ": cannot open the directory: " + SystemMessage(error));
  }
  OVERLAPPED whole{};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                  MAXDWORD, &whole)) {
    CloseHandle(handle);
    ToolFail(Shown(directory) + ": another build or import is writing it");
  }
  // Kept in the member the Linux lock keeps its descriptor in: a Windows handle's value fits in
  // 32 bits (Windows shares handles with 32-bit processes so).
  fd_ = static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

DirectoryLock::~DirectoryLock() {
  if (fd_ != -1) CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd_)));
}
