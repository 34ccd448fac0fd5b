// A scratch start directory for the file-service tests, and a way to see which numbered error
// a call stops the program with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/directories.h"
#include "platform/runtime_reset.h"
#include "support/test_support.h"

class FileServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchDir("files");
    SetStartDirectory(dir_);
    ResetFiles();
  }
  void TearDown() override { ResetFiles(); }

  // Writes `bytes` to `name` ("/"-separated, relative to the scratch directory).
  void Put(const std::string& name, std::string_view bytes) {
    WriteWholeFile(dir_ + "/" + name, bytes);
  }

  std::string dir_;
};
