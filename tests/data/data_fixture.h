// The fixture of the shipped data's tests: the game's runtime on a headless host with data/ as
// the start directory, so the shipped files are read by the game's own loaders.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game_state.h"
#include "game/map.h"
#include "gfx/tiles.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/program_end.h"
#include "platform/text_output.h"
#include "start/startup.h"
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
