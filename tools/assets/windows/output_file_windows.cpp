// The tool's file primitives on Windows: the checks before a write, a new file written whole
// through the wide API and flushed to the disk (the renames over the targets, with
// write-through, are RenameOver's), and no flush of a folder, which Windows has none of.
#include <windows.h>

#include <string>

#include "kit/output_file.h"
#include "kit/tool_error.h"
#include "platform/utf8_path.h"
#include "platform/windows/windows_text.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void WriteFailed(const std::string& shown, DWORD error) {
  ToolFail(shown + ": cannot write the file: " + SystemMessage(error));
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
