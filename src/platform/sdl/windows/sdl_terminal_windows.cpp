// The window host's terminal on Windows: keys typed in the console the game was started from
// (read as key events, without echo or line editing) or taken from a pipe, and the console text
// written to standard output.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_terminal.h"
#include "platform/windows/windows_text.h"

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Queues the characters of the console's pending key presses; true when any was queued.
bool QueueConsoleKeys(HANDLE input) {
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!ReadConsoleInputW(input, records, 64, &count)) return false;
  std::wstring typed;
  for (DWORD i = 0; i < count; ++i) {
    const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    if (records[i].EventType != KEY_EVENT || !key.bKeyDown || key.uChar.UnicodeChar == 0) continue;
    typed.append(key.wRepeatCount ? key.wRepeatCount : 1, key.uChar.UnicodeChar);
  }
  const std::string bytes = Utf8FromWide(typed);
  for (const char c : bytes) QueueKey(std::string(1, c == '\n' ? '\r' : c));
  return !bytes.empty();
}

}  // namespace

bool SdlTerminal::WaitForKeys(int millis) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) {
    Sleep(static_cast<DWORD>(millis > 0 ? millis : 1));
    return false;
  }
  if (IsConsole(input)) {
    // The console's handle is signalled while input events wait; focus and mouse events are
    // read and dropped with the keys.
    if (WaitForSingleObject(input, static_cast<DWORD>(millis > 0 ? millis : 1)) != WAIT_OBJECT_0) {
      return false;
    }
    return QueueConsoleKeys(input);
  }
  // A pipe or a file: a pipe's handle is always signalled, so it is looked at once a wait.
  DWORD waiting = 0;
  if (GetFileType(input) == FILE_TYPE_PIPE) {
    if (!PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr)) {
      waiting = 1;  // the writer has gone: the read below sees the end
    } else if (waiting == 0) {
      Sleep(static_cast<DWORD>(millis > 0 ? millis : 1));
      return false;
    }
  }
  char bytes[64];
  DWORD count = 0;
  if (!ReadFile(input, bytes, sizeof bytes, &count, nullptr) || count == 0) {
    // End of input still ends a wait for a key press, once.
    open_ = false;
    QueueKey(kEnterKey);
    return true;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (bytes[i] == '\r') continue;  // a Windows line end is CR LF; LF is the Enter key
    QueueKey(std::string(1, bytes[i] == '\n' ? '\r' : bytes[i]));
  }
  return true;
}

void SdlTerminal::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Only a console is cleared: its whole buffer blanked and the cursor put home.
void SdlTerminal::Clear() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!IsConsole(output) || !GetConsoleScreenBufferInfo(output, &info)) return;
  std::fflush(stdout);
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD written = 0;
  FillConsoleOutputCharacterW(output, L' ', cells, COORD{0, 0}, &written);
  FillConsoleOutputAttribute(output, info.wAttributes, cells, COORD{0, 0}, &written);
  SetConsoleCursorPosition(output, COORD{0, 0});
}

bool SdlTerminal::Interactive() {
  return IsConsole(GetStdHandle(STD_INPUT_HANDLE)) && IsConsole(GetStdHandle(STD_OUTPUT_HANDLE));
}
