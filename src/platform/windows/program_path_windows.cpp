// The running program's file on Windows: its module's path, asked for with a growing buffer
// since the path may be longer than MAX_PATH.
#include <windows.h>

#include <string>

#include "platform/program_path.h"

std::filesystem::path RunningProgram() {
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}
