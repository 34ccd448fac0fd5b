// The fixture of the data tests: the game's runtime on a headless host with data/ as the start
// directory, so the shipped files are read by the game's own loaders; and running the asset
// tool as a separate program.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/map.h"
#include "start/startup.h"
#include "gfx/tiles.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "support/test_support.h"

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<HeadlessHost>([] { throw ProgramExit{1}; });
    SetHost(host_.get());
    // The checks load every file the game loads, so they start with every layer reset.
    ResetEverything();
    SetStartDirectory(GLIMMER_DATA_DIR);
  }
  void TearDown() override { CloseFile(); }

 private:
  std::unique_ptr<HeadlessHost> host_;
};

// Runs a game loader; a FatalError inside it fails the test with the runtime's report instead of
// escaping as an unknown exception.
template <typename Load>
::testing::AssertionResult Loads(const std::string& what, Load load) {
  try {
    load();
    return ::testing::AssertionSuccess();
  } catch (const ProgramExit&) {
    CloseFile();
    return ::testing::AssertionFailure() << what << ": " << ConsoleLog();
  }
}

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs glimmerbrand-assets with `arguments` (already quoted as needed). A run that hangs is
// ended after a minute and reads as status 124.
inline ToolRun RunAssetsTool(const std::string& arguments) {
  ToolRun run;
  std::string command =
      std::string("timeout 60 \"") + GLIMMER_ASSETS_TOOL + "\" " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  int status = pclose(pipe);
  run.status = ProcessExitStatus(status);
  return run;
}

// Writes each (name, text) pair under `root`, making the folders a name needs.
inline void WriteFiles(const std::string& root,
                       const std::vector<std::pair<std::string, std::string>>& files) {
  namespace fs = std::filesystem;
  for (const auto& [name, text] : files) {
    fs::create_directories((fs::path(root) / name).parent_path());
    WriteWholeFile((fs::path(root) / name).string(), text);
  }
}

// A palette source small enough to read at a glance: the 32 default colours, then the moss ramp
// at entries 32..34; every entry from 35 up is black, like entry 16.
inline constexpr const char* kSmallPalette =
    "default 0 31\nramp moss 32 1,2,3 10,20,30 63,0,7\n";
