// Processes and new folders on Linux.
#include "kit/tool_system.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Wraps a few POSIX calls, copying errno's text into `reason` right after a failure. Signal 0
// delivers nothing, so only ESRCH proves a process gone; EPERM means it runs under another user.
bool ProcessGone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

long OwnProcessId() { return static_cast<long>(getpid()); }

bool MakeFolder(const std::filesystem::path& path, std::string& reason) {
  if (mkdir(path.c_str(), 0755) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& reason) {
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  reason = std::strerror(errno);
  return false;
}
