// The window program is a GUI program on Windows (no console window opens when a player
// double-clicks it), so Windows gives it no standard output of its own. Started from a
// terminal, it writes to that terminal as on Linux: what the terminal handed it (a pipe or a
// file) is used as it is, and what it did not is reopened on the console of the process that
// started it. Linked into the window program only, this runs before its main.
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

bool Usable(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C stream on the console, and Windows' own standard handle with it (the terminal code
// asks Windows for the console's handle).
void Reopen(std::FILE* stream, const char* name, const char* mode, DWORD which) {
  if (!std::freopen(name, mode, stream)) return;
  SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

struct StartingConsole {
  StartingConsole() {
    const bool in = Usable(STD_INPUT_HANDLE);
    const bool out = Usable(STD_OUTPUT_HANDLE);
    const bool err = Usable(STD_ERROR_HANDLE);
    if (in && out && err) return;
    // Started from Explorer or a shortcut there is no such console, and nothing to write to.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) Reopen(stdout, "CONOUT$", "w", STD_OUTPUT_HANDLE);
    if (!err) Reopen(stderr, "CONOUT$", "w", STD_ERROR_HANDLE);
    if (!in) Reopen(stdin, "CONIN$", "r", STD_INPUT_HANDLE);
  }
};

const StartingConsole startingConsole;

}  // namespace
