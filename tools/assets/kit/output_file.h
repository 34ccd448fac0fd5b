// Writing the tool's outputs so that no file is ever left half written: each is written whole
// beside its target under a fixed staging name, synced to disk, then renamed over the target.
// A kill leaves at most a staged file, which the next run writing that target removes; a full
// disk leaves the target as it was and stops the tool with the system's reason.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "kit/folder_lock.h"
#include "kit/tool_error.h"

// What every staged name of the tool ends in, so that a later run knows its own leftovers.
inline constexpr std::string_view kStagingMark = "glimmerbrand-staging";

// Stops the tool unless `path` may be written: nothing there yet or a regular file, in a
// directory. A FIFO, a device, a directory or a socket in its place is refused.
void CheckOutputPath(const std::filesystem::path& path);
// Writes `bytes` as the new file `path`, which must not exist, and syncs it to disk; a write
// that fails removes the file and stops the tool naming `shown`.
void WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                  const std::string& shown);
// Syncs a file's data, or a directory's entries (after renames in it), to disk.
void SyncPath(const std::filesystem::path& path);

// A file written beside its target under StagedNameFor, then renamed over it; the staged file
// is removed unless it was moved into place, and those some earlier run left behind are removed
// first. The target's folder lock (LockedFolderFor) is held for exports all the while, so that no
// build or import sweeps the folder meanwhile. Failures name the target, never the staged copy.
class StagedFile {
 public:
  explicit StagedFile(const std::filesystem::path& to);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Writes the staged file whole and syncs it.
  void Write(std::string_view bytes) const;
  // Renames the staged file over the target.
  void MoveIntoPlace();
  // Syncs the target's directory, so that the rename itself reaches the disk. Separate from
  // MoveIntoPlace so that two files' renames follow each other at once, with no sync between.
  void SyncFolder() const;

  const std::filesystem::path target, staged;

 private:
  FolderLock lock_;
  ShownAs shown_;
  bool moved_ = false;
};

// The staged name of this process beside `target`: ".NAME.PID.glimmerbrand-staging", so that
// exports of one file side by side never take each other's.
std::filesystem::path StagedNameFor(const std::filesystem::path& target);

// Removes the staged files beside `target` that no running writer owns: this process's, those of
// processes that ended, and the unnumbered name older runs left.
void RemoveDeadStagedFiles(const std::filesystem::path& target);
// Removes every staged file an earlier run left in `directory`; returns how many.
int RemoveStagedLeftovers(const std::filesystem::path& directory);
