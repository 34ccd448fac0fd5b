// The --record file on Windows: opened by its UTF-8 name before the game starts (made only when
// nothing is there, so that a failed start knows whether it made it), written in binary as the
// play goes, flushed to the disk at its end.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>

#include "app/window/recording_file.h"
#include "platform/error_line.h"
#include "platform/utf8_path.h"
#include "platform/windows/windows_text.h"

namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Windows' error as the errno its callers print with strerror.
void SetErrno(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_ACCESS_DENIED: errno = EACCES; break;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE: errno = EPIPE; break;
    default: errno = EIO; break;
  }
}

}  // namespace

RecordingFile::RecordingFile(const std::string& path) {
  // Kept absolute: the program changes into the start directory after opening it.
  std::error_code ignored;
  path_ = Utf8Path(std::filesystem::absolute(PathFromUtf8(path), ignored));
  const std::string shown = "cannot write --record " + EscapeNonPrintable(path) + ": ";
  const std::wstring wide = WideFromUtf8(path);
  // DELETE: a start that fails removes the file it made through this handle, so it is surely
  // the same file. Others may read the recording while it grows.
  constexpr DWORD kAccess = GENERIC_WRITE | DELETE;
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_DELETE;
  HANDLE handle = CreateFileW(wide.c_str(), kAccess, kShare, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  made_ = handle != INVALID_HANDLE_VALUE;
  if (!made_ && GetLastError() == ERROR_FILE_EXISTS) {
    handle = CreateFileW(wide.c_str(), kAccess, kShare, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    problem_ =
        shown + (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                     ? "it is a directory; a recording is a regular file"
                     : SystemMessage(error));
    return;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD type = GetFileType(handle);
  std::string kind;
  if (type == FILE_TYPE_PIPE) {
    kind = "a FIFO";
  } else if (type != FILE_TYPE_DISK) {
    kind = "a device";
  } else if (GetFileInformationByHandle(handle, &info) &&
             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    kind = "a directory";
  }
  if (!kind.empty()) {
    problem_ = shown + "it is " + kind + "; a recording is a regular file";
    CloseHandle(handle);
    return;
  }
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd_ < 0) {
    problem_ = shown + "too many open files";
    CloseHandle(handle);
  }
}

RecordingFile::~RecordingFile() {
  if (fd_ >= 0) _close(fd_);
}

bool RecordingFile::Start() {
  HANDLE handle = HandleOf(fd_);
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)) {
    SetErrno(GetLastError());
    return false;
  }
  return true;
}

bool RecordingFile::Append(std::string_view text) {
  while (!text.empty()) {
    DWORD wrote = 0;
    const DWORD size = text.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(text.size());
    if (!WriteFile(HandleOf(fd_), text.data(), size, &wrote, nullptr)) {
      SetErrno(GetLastError());
      return false;
    }
    text.remove_prefix(wrote);
  }
  return true;
}

bool RecordingFile::Finish() {
  const bool flushed = FlushFileBuffers(HandleOf(fd_)) != 0;
  const DWORD error = GetLastError();
  const bool closed = _close(fd_) == 0;
  fd_ = -1;
  if (!flushed) SetErrno(error);
  return flushed && closed;
}

void RecordingFile::Abandon() {
  if (fd_ < 0) return;
  if (made_) {
    FILE_DISPOSITION_INFO remove{};
    remove.DeleteFile = TRUE;
    SetFileInformationByHandle(HandleOf(fd_), FileDispositionInfo, &remove, sizeof remove);
  }
  _close(fd_);
  fd_ = -1;
}
