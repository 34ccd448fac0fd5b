// The fuzz targets' scratch directory and headless runs.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/game_state.h"
#include "game/map.h"
#include "gfx/tiles.h"
#include "platform/directories.h"
#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "start/startup.h"
#include "ui/dialogue.h"
#include "ui/font.h"

namespace {

const std::string& ScratchDirectory() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/glimmer-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    SetStartDirectory(pattern);
    return std::string(pattern);
  }();
  // Registered after dir is built, so at exit the handler runs before dir is destroyed and can
  // still read the path.
  static const bool removeAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    });
    return true;
  }();
  (void)removeAtExit;
  return dir;
}

}  // namespace

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchDirectory() + "/" + name;
  // Opening with "wb" empties the file first, so a short input keeps no bytes of a longer one
  // before it.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

int RunHeadless(const std::function<void()>& body) {
  // A new host each run, so its console text does not pile up over millions of runs.
  auto host = std::make_unique<HeadlessHost>([] { QueueKey(" "); });
  SetHost(host.get());
  // Makes sure the start directory is set even when the body runs before any scratch file was
  // written.
  ScratchDirectory();
  ResetEverything();
  int status = -1;
  try {
    body();
  } catch (const ProgramExit& exit) {
    // Only ProgramExit becomes a status; any other exception passes through to the fuzzer as a
    // crash.
    status = exit.status;
  }
  // The host dies when this function returns, so the runtime's pointer to it is cleared first.
  SetHost(nullptr);
  return status;
}
