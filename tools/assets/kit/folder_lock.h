// The one lock every writer of the tool holds on a folder while it writes there: a build over
// its data folder and an import over the assets and data folders hold it alone; exports hold it
// together, so that exports into one folder run side by side but never beside a build or an
// import there, whose sweep of staged leftovers would take theirs.
#pragma once

#include <cstddef>
#include <filesystem>

enum class LockMode {
  kAlone,     // a build or an import: no other writer in the folder
  kTogether,  // an export: beside other exports, never beside a build or an import
};

// The folder whose lock covers writing `target`: the folder it stands in, but for a file in a
// tiles/ or maps/ folder the folder above, which a build locks and sweeps as one.
std::filesystem::path LockedFolderFor(const std::filesystem::path& target);

// Holds the lock on `folder` (which must exist) while it lives; a second one in this process
// shares the first, which must then be held alone or both together. Taken on the folder itself, or
// on its lock file
// ".glimmerbrand-lock" where the file system cannot lock a folder (NFS locks no folder opened
// read-only); a lock file that is there is locked too, so that both kinds of writer exclude each
// other. Refused at once, without waiting: "held by another" only when another process holds
// it, and any other failure with its cause.
class FolderLock {
 public:
  FolderLock(const std::filesystem::path& folder, LockMode mode);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  size_t held_;  // the index of the folder's entry among the locks this process holds
};
