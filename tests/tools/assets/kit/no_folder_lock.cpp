// A preload for the lock tests: flock on a folder fails as it does on NFS for a folder opened
// read-only (EBADF), and with GLIMMER_FLOCK_FAILS set every flock fails with no locks left
// (ENOLCK), so that the tool's fallback and its reasons can be seen on any file system.
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

extern "C" int flock(int fd, int operation) {
  using Flock = int (*)(int, int);
  static const auto real = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
  if (std::getenv("GLIMMER_FLOCK_FAILS") != nullptr) {
    errno = ENOLCK;
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EBADF;
    return -1;
  }
  return real(fd, operation);
}
