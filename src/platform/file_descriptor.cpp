// A file descriptor closed with its owner: the same on every system, since Windows' C library
// keeps descriptors over its handles and closes them with the same call.
#include <unistd.h>

#include "platform/regular_file.h"

FileDescriptor::~FileDescriptor() { reset(); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    reset();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void FileDescriptor::reset() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}
