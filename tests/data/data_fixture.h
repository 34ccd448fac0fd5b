// The fixture of the data tests: the game's runtime on a headless host with data/ as the start
// directory, so the shipped files are read by the game's own loaders; and running the asset
// tool as a separate program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/map.h"
#include "gfx/tiles.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "start/startup.h"
#include "support/child_process.h"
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
  std::string output;  // standard output, then standard error
};

// Runs glimmerbrand-assets with `arguments`, each one word whatever blanks it holds, from
// `workingDirectory` ("" : this process's). A run that hangs is killed after a minute and fails
// the test.
inline ToolRun RunAssetsTool(const std::vector<std::string>& arguments,
                             const std::string& workingDirectory = "") {
  const ChildRun run =
      RunChild(GLIMMER_ASSETS_TOOL, arguments, ChildOptions{{}, workingDirectory, std::nullopt});
  return {run.status, run.out + run.err};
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
inline constexpr const char* kSmallPalette = "default 0 31\nramp moss 32 1,2,3 10,20,30 63,0,7\n";
