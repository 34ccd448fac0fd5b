// Reading the runner's key script on Windows: read once from start to end, from a file or a
// named pipe by its UTF-8 name, or from standard input ("-"), always in binary mode so that
// the script's bytes reach the runner as they are (its lines may end in CR LF).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "app/runner/script_input.h"
#include "platform/error_line.h"
#include "platform/regular_file.h"
#include "platform/windows/windows_text.h"

namespace {

// Reads `fd` to its end into `text`, at most kMaxScriptBytes; false with `problem` set when the
// stream fails or holds more.
bool ReadToEnd(int fd, std::string& text, const std::string& shown, std::string& problem) {
  std::string reason;
  while (text.size() <= kMaxScriptBytes) {
    const long got = ReadBlock(fd, kMaxScriptBytes + 1 - text.size(), text, reason);
    if (got < 0) {
      problem = shown + "cannot be read (" + reason + ")";
      return false;
    }
    if (got == 0) return true;
  }
  problem = shown + "longer than " + std::to_string(kMaxScriptBytes) + " bytes";
  return false;
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string& problem) {
  text.clear();
  if (path == "-") return ReadToEnd(0, text, "script from standard input: ", problem);
  const std::string shown = "script " + EscapeNonPrintable(path) + ": ";
  HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    problem = shown + (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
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
  const int fd = refusal ? -1 : _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
  if (fd < 0) {
    CloseHandle(handle);
    problem = shown + (refusal ? refusal : "cannot be read (too many open files)");
    return false;
  }
  const FileDescriptor stream(fd);
  return ReadToEnd(stream.get(), text, shown, problem);
}
