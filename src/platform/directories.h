// The start directory and the current directory the file services look the game's names up
// from, and how an error line names a file relative to them. The current directory is kept here
// as a host path; the process's own working directory is never changed, so tests and tools can
// point the game at any data directory.
#pragma once

#include <string>
#include <string_view>

// The current directory as a host path. Until a start directory is set, both are the process's
// working directory when first asked.
const std::string& CurrentDirectory();
// Makes `path` the start directory and the current one, as if the program had started there.
void SetStartDirectory(const std::string& path);
// Makes the host directory `path` (already looked up) the current directory.
void EnterDirectory(std::string_view path);
// The start directory current again, and no file found yet.
void ReturnToStartDirectory();

// Notes that a name has resolved to a file. Until then a missing file most likely means the
// program was started outside its data directory, and the error line says where it reads from.
void NoteFileFound();
bool AnyFileFound();

// How an error line names a game file: "/"-separated and from the start directory
// ("tiles/grass1.mdt" while the current directory is tiles\), or the host path once the current
// directory has left the start directory.
std::string ShownName(std::string_view name);
// The directory ShownName's names are relative to, for "(looked in ...)".
std::string LookedIn();
