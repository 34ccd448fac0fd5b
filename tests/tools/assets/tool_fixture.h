// What the asset tool's tests share: running glimmerbrand-assets as a separate program, and
// writing small source trees for it to read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/test_support.h"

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
