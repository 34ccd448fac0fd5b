// Ctrl+C, Ctrl+Break and closing the console the game was started from, on Windows: each ends
// the game from the host's next wait, through the game's normal exit.
#include <windows.h>

#include <atomic>

#include "platform/sdl/sdl_interrupt.h"

namespace {

std::atomic<bool> interrupted{false};

// Windows calls this on a thread of its own. A closing console ends the process as soon as the
// handler returns, so for that one it waits: the game ends meanwhile from its next wait (a tenth
// of a second at most), and Windows' own limit of a few seconds ends the wait otherwise.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: interrupted = true; return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      interrupted = true;
      Sleep(10'000);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void CatchInterrupt() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool Interrupted() { return interrupted; }
