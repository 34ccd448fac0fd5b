// Opening the runner's key script on Windows: a file or a named pipe by its UTF-8 name through
// the wide API, or standard input ("-"), always in binary mode so that the script's bytes reach
// the runner as they are (its lines may end in CR LF); and going back to the start of a file.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "app/runner/script_input.h"
#include "platform/error_line.h"
#include "platform/regular_file.h"
#include "platform/windows/windows_text.h"

namespace {

// Where a disk file's reader stands, or -1 for a pipe or a console, which cannot go back.
off_t StartOf(int fd) {
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) return -1;
  return static_cast<off_t>(_lseeki64(fd, 0, SEEK_CUR));
}

}  // namespace

bool ScriptStream::Open(const std::string& path, std::string& problem) {
  if (path == "-") {
    shown_ = "script from standard input: ";
    file_ = FileDescriptor(_dup(0));
    if (file_.get() < 0) {
      problem = shown_ + "cannot be read (there is no standard input)";
      return false;
    }
    _setmode(file_.get(), _O_BINARY);
    // A file on standard input is played from where its reader stands.
    start_ = StartOf(file_.get());
    return true;
  }
  shown_ = "script " + EscapeNonPrintable(path) + ": ";
  HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    problem = shown_ + (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                            ? "no such file"
                            : "cannot be read (" + SystemMessage(error) + ")");
    return false;
  }
  const DWORD type = GetFileType(handle);
  BY_HANDLE_FILE_INFORMATION info{};
  const char* refusal = nullptr;
  if (type == FILE_TYPE_CHAR) {
    refusal = "is a device, not a file";
  } else if (type == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    refusal = "is a directory, not a file";
  }
  const int fd =
      refusal ? -1 : _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    problem = shown_ + (refusal ? refusal : "cannot be read (too many open files)");
    return false;
  }
  file_ = FileDescriptor(fd);
  start_ = StartOf(fd);
  return true;
}

bool ScriptStream::Rewind() {
  if (start_ < 0 || _lseeki64(file_.get(), start_, SEEK_SET) != start_) return false;
  block_.clear();
  at_ = 0;
  ended_ = false;
  lineNumber_ = 0;
  return true;
}
