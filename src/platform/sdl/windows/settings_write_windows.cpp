// The settings file's new copy on Windows: made only when nothing is there, by its UTF-8 name,
// written and flushed to the disk.
#include <windows.h>

#include <cerrno>

#include "platform/sdl/settings_write.h"
#include "platform/windows/windows_text.h"

bool WriteNewFile(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    return false;
  }
  DWORD wrote = 0;
  const bool whole =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) &&
      wrote == text.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (!whole) errno = EIO;
  return whole;
}
