// The start directory of the window program. The game reads its data from the directory it
// starts in; --data and an installed program simply start it somewhere else, exactly as if the
// player had changed there first.
#include "app/window/start_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/directories.h"
#include "platform/error_line.h"

namespace fs = std::filesystem;

#ifndef GLIMMER_INSTALLED_DATA
#error "GLIMMER_INSTALLED_DATA: the data directory relative to the installed program's directory"
#endif

namespace {

// The installed data directory beside the running program (for example bin/../share/
// glimmerbrand), or empty when the program does not run from an installed tree. Relative, so
// an installation moved elsewhere still finds its data.
fs::path InstalledData() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path data = program.parent_path() / GLIMMER_INSTALLED_DATA;
  return fs::is_directory(data / "maps", error) ? data : fs::path{};
}

}  // namespace

std::string EnterStartDirectory(const std::string& dataDir) {
  const fs::path target = dataDir.empty() ? InstalledData() : fs::path(dataDir);
  std::error_code error;
  if (!target.empty()) {
    fs::current_path(target, error);
    if (error)
      return "cannot enter " + EscapeNonPrintable(target.string()) + ": " + error.message();
  }
  const fs::path here = fs::current_path(error);
  if (error) return "cannot find the current directory: " + error.message();
  SetStartDirectory(here.string());
  return "";
}
