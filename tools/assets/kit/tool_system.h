// What the tool asks of the operating system besides its files: processes and new folders.
#pragma once

#include <filesystem>
#include <string>

// True when no process `pid` runs any more (its scratch folder can go).
bool ProcessGone(long pid);
// This process's id.
long OwnProcessId();
// Makes the folder `path` (its parent must exist); false with the system's `reason` when it
// cannot, or when something is there already.
bool MakeFolder(const std::filesystem::path& path, std::string& reason);
// Renames `from` over `to` in one step (a reader sees the old file or the new, never neither),
// on the disk when it returns on Windows; false with the system's `reason` when it cannot.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& reason);
