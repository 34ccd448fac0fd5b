// The running program's file on Linux: the kernel's link to it.
#include "platform/program_path.h"

#include <system_error>

std::filesystem::path RunningProgram() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : program;
}
