// The window host's terminal: the start-up console written to standard output, and keys typed
// there while that console is shown (before the window opens, or in the console mode).
#pragma once

#include <string_view>

class SdlTerminal {
 public:
  // Waits up to `millis` for keys typed in the terminal and queues them; true when any (or the
  // end of input, once, as Enter) was queued.
  bool WaitForKeys(int millis);
  // False once standard input has reached its end.
  bool Open() const { return open_; }

  static void Write(std::string_view text);
  // Only a terminal is cleared; output into a file or a pipe keeps everything written to it.
  static void Clear();
  // True when standard input and output are both a terminal.
  static bool Interactive();

 private:
  bool open_ = true;
};
