// Opening a file on Windows: by its UTF-8 name through the wide API, in binary mode (the C
// library's text mode would turn CR LF into LF and stop at a 0x1A byte), checking what it is
// before anything is read, and reading a bounded part of it.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/regular_file.h"
#include "platform/windows/windows_text.h"

namespace {

FileRead Refusal(DWORD error) {
  FileRead result;
  const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                       error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
  result.status = missing ? FileReadStatus::Missing : FileReadStatus::Refused;
  result.reason = SystemMessage(error);
  return result;
}

FileRead NotRegular(std::string kind) {
  FileRead result;
  result.status = FileReadStatus::NotRegular;
  result.kind = std::move(kind);
  return result;
}

}  // namespace

std::string FileKindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a device";
  return "not a regular file";
}

int OpenOutputFile(const std::string& path, std::string& reason) {
  HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    reason = SystemMessage(GetLastError());
    return -1;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK || !SetEndOfFile(handle)) {
    CloseHandle(handle);
    reason = "it is not a regular file";
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    reason = "too many open files";
  }
  return fd;
}

std::string WriteIntoProblem(const std::string& path) {
  // The C runtime's check by the wide name: a folder Windows marks read-only is refused.
  return _waccess(WideFromUtf8(path).c_str(), 2) == 0 ? "" : std::strerror(errno);
}

FileReadStatus OpenRegularFile(const std::string& path, FileDescriptor& file, FileRead& refusal) {
  // Others may go on reading, writing, renaming or deleting the file meanwhile, as on Linux.
  // FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened too, so that it is named as one
  // instead of refused as inaccessible.
  HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    refusal = Refusal(GetLastError());
    return refusal.status;
  }
  const DWORD type = GetFileType(handle);
  BY_HANDLE_FILE_INFORMATION info{};
  if (type != FILE_TYPE_DISK) {
    refusal = NotRegular(type == FILE_TYPE_PIPE ? "a FIFO" : "a device");
  } else if (!GetFileInformationByHandle(handle, &info)) {
    refusal = Refusal(GetLastError());
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    refusal = NotRegular("a directory");
  } else {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd >= 0) {
      file = FileDescriptor(fd);
      return FileReadStatus::Read;
    }
    refusal = Refusal(ERROR_TOO_MANY_OPEN_FILES);
  }
  CloseHandle(handle);
  return refusal.status;
}

long ReadBlock(int fd, size_t most, std::string& bytes, std::string& reason) {
  // Standard input starts in text mode; a key script or a data file is read byte for byte.
  _setmode(fd, _O_BINARY);
  char block[16384];
  const int got = _read(fd, block, static_cast<unsigned>(std::min(sizeof block, most)));
  if (got < 0) {
    // A pipe whose writer has gone reads as its end, as on Linux.
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    reason = SystemMessage(GetLastError());
    return -1;
  }
  bytes.append(block, static_cast<size_t>(got));
  return got;
}

long ReadBlockAt(int fd, int64_t offset, size_t most, std::string& bytes, std::string& reason) {
  // The offset goes with the read itself; Windows moves the file's position past what it read
  // even so, which no reader of these files relies on: each names its own offset.
  bytes.resize(most);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  const DWORD size = most > 1u << 30 ? 1u << 30 : static_cast<DWORD>(most);
  if (!ReadFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), bytes.data(), size, &got, &at)) {
    const DWORD error = GetLastError();
    bytes.clear();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
    reason = SystemMessage(error);
    return -1;
  }
  bytes.resize(got);
  return static_cast<long>(got);
}

FileRead ReadRegularFile(const std::string& path, size_t limit) {
  FileDescriptor file;
  FileRead result;
  if (OpenRegularFile(path, file, result) != FileReadStatus::Read) return result;
  // One byte past the limit tells a file that holds more from one that ends there.
  while (result.bytes.size() <= limit) {
    const long got =
        ReadBlock(file.get(), limit + 1 - result.bytes.size(), result.bytes, result.reason);
    if (got < 0) {
      result.status = FileReadStatus::Refused;
      result.bytes.clear();
      return result;
    }
    if (got == 0) break;
  }
  if (result.bytes.size() > limit) {
    result.bytes.resize(limit);
    result.longer = true;
  }
  return result;
}
