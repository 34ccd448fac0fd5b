// The settings file's new copy on Linux: made only when nothing is there, written, fsynced.
#include "platform/sdl/settings_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Writes `text` whole to the new file `path` and syncs it; false with errno when it could not.
bool WriteNewFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool whole = done == text.size() && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return whole;
}
