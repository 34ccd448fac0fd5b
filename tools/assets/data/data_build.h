// Building data/ from assets/: every data file produced in a scratch directory through the
// game's own file services, read back the way the game reads it, then compared with data/.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct DataFile {
  std::string name;    // relative to the data directory, "tiles/grass1.mdt"
  std::string source;  // the asset it comes from, for messages
  // Writes the file at `path` (a host path) and reads it back to confirm the game sees it so.
  std::function<void(const std::string& path)> writeAndVerify;
};

// The data files the sources present in `assetsDir` make, in a fixed order.
std::vector<DataFile> PlanDataFiles(const std::string& assetsDir);

struct BuildResult {
  std::vector<std::string> added;    // not in the data directory yet
  std::vector<std::string> changed;  // present with other bytes
};

// Produces every planned file; writes the new and changed ones into `dataDir` when `write`.
BuildResult BuildData(const std::string& assetsDir, const std::string& dataDir, bool write);
