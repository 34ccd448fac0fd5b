// The window host's terminal: keys typed there while the start-up console is shown, read
// without echo or line buffering, and the console text itself.
#include "platform/sdl/sdl_terminal.h"

#include <poll.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/keyboard.h"
#include "platform/keys.h"

namespace {

// Terminal input without echo or line buffering while a key is awaited there.
class RawTerminal {
 public:
  RawTerminal() {
    if (tcgetattr(0, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(0, TCSANOW, &raw) == 0;
  }
  ~RawTerminal() {
    if (active_) tcsetattr(0, TCSANOW, &saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

}  // namespace

bool SdlTerminal::WaitForKeys(int millis) {
  RawTerminal raw;
  pollfd input{0, POLLIN, 0};
  if (poll(&input, 1, std::max(millis, 1)) <= 0) return false;
  char bytes[64];
  const ssize_t count = read(0, bytes, sizeof bytes);
  if (count <= 0) {
    // End of input still ends a wait for a key press, once.
    open_ = false;
    QueueKey(kEnterKey);
    return true;
  }
  for (ssize_t i = 0; i < count; ++i) {
    QueueKey(std::string(1, bytes[i] == '\n' ? '\r' : bytes[i]));
  }
  return true;
}

void SdlTerminal::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Cursor home, then erase the screen.
void SdlTerminal::Clear() {
  if (!isatty(STDOUT_FILENO)) return;
  Write("\x1b[H\x1b[2J");
}

bool SdlTerminal::Interactive() { return isatty(0) && isatty(1); }
