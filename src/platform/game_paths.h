// Looking up the game's "\"-separated, any-case file names on the host file system, with the
// reason a name does not resolve, so the file services can stop with the right error, and
// moving the current directory.
#pragma once

#include <string>
#include <string_view>

enum class PathLookup {
  Found,             // every component exists; `path` names it
  MissingFile,       // the directories exist, the last name does not; `path` is where it would be
  MissingDirectory,  // a directory on the way does not exist (or is a file)
  AccessRefused,     // a directory on the way cannot be listed
};

struct ResolvedPath {
  PathLookup status = PathLookup::Found;
  std::string path;     // host path (for MissingFile: the parent resolved, the last name as given)
  std::string blocked;  // MissingDirectory, AccessRefused: the names up to the one that failed
};

// True for a name the file services accept: not empty, and none of NUL * ? < > | ".
bool IsValidGameName(std::string_view name);
// Resolves `name` from the current directory. Does not check validity.
ResolvedPath LookupGamePath(std::string_view name);
// Stops with the error for a name that is invalid (64) or does not resolve to an existing
// non-directory file (76, 53, 75); otherwise returns the host path.
std::string ExistingFilePath(std::string_view name);

// The host path a game name ("maps\gwendor.map", any letter case) resolves to from the current
// directory; empty when some component does not exist.
std::string ResolveGamePath(std::string_view name);
// Makes `path` (relative to the current directory; ".." is the parent) the current directory.
void ChangeDirectory(std::string_view path);
