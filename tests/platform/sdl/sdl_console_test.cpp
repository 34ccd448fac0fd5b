// The window host's start-up console: cleared with the terminal's sequence when standard output
// is a terminal (a pseudo-terminal here), left alone when it is a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/sdl/sdl_host.h"
#include "support/test_support.h"

namespace {

// Runs `call` with standard output sent to `fd`, then puts it back.
void WithStdoutOn(int fd, const std::function<void()>& call) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  dup2(fd, STDOUT_FILENO);
  call();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
}

// Whatever the terminal's other side has received, waiting at most a second for the first byte.
std::string Received(int master) {
  std::string bytes;
  pollfd ready{master, POLLIN, 0};
  while (poll(&ready, 1, bytes.empty() ? 1000 : 50) > 0) {
    char block[256];
    const ssize_t got = read(master, block, sizeof block);
    if (got <= 0) break;
    bytes.append(block, static_cast<size_t>(got));
  }
  return bytes;
}

TEST(SdlConsole, ClearingATerminalSendsHomeAndEraseScreen) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  WithStdoutOn(terminal, [] {
    SdlHost host;
    host.WriteConsole("FONTDATA.DAT found in ");
    host.ClearConsole();
  });
  EXPECT_EQ(Received(master), "FONTDATA.DAT found in \x1b[H\x1b[2J");
  close(terminal);
  close(master);
}

TEST(SdlConsole, ClearingAConsoleThatIsAFileWritesNothing) {
  const std::string path = MakeScratchDir("sdl-console") + "/stdout.txt";
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  WithStdoutOn(file, [] {
    SdlHost host;
    host.WriteConsole("FONTDATA.DAT found in ");
    host.ClearConsole();
  });
  close(file);
  EXPECT_EQ(ReadWholeFile(path), "FONTDATA.DAT found in ");
}

}  // namespace
