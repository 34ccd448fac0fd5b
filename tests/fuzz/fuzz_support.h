// What the fuzz targets share: a scratch directory per process that the file services start
// from, writing the input there under the name a loader expects, and running game code
// headless until it returns or ends the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Makes the process's scratch directory the file services' start directory (once) and writes
// `size` bytes of `data` to `name` in it. Returns the file's host path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

// Puts the runtime, the files and the game state back to their start, installs a fresh headless
// host whose empty keyboard queue gets a space key (so every wait for a key ends), and runs
// `body`. Returns the exit status when the program ended (FatalError, EndProgram), -1 otherwise.
int RunHeadless(const std::function<void()>& body);
