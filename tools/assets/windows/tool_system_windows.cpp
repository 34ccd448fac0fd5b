// Processes and new folders on Windows.
#include <windows.h>

#include "kit/tool_system.h"
#include "platform/windows/windows_text.h"

bool ProcessGone(long pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  // A process that has ended but is still held open by another runs no more either.
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

long OwnProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool MakeFolder(const std::filesystem::path& path, std::string& reason) {
  if (CreateDirectoryW(path.c_str(), nullptr)) return true;
  reason = SystemMessage(GetLastError());
  return false;
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& reason) {
  // The game opens its files sharing deletion, so a running game does not hold the rename up.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD error = GetLastError();
  // A target Windows will not rename over (read-only, say) is replaced with its attributes
  // kept, as Windows' own editors replace a file.
  if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                   nullptr)) {
    return true;
  }
  reason = SystemMessage(error);
  return false;
}
