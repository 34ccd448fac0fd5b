// A short fingerprint of what the display shows (mode, picture, palette), printed by the window
// program when it ends and by the runner, so a recorded play and its replay can be compared.
#pragma once

#include <cstdint>
#include <string>

// FNV-1a over the mode, the active mode's pixels and the 256 palette entries.
uint64_t DisplayHash();
// "frame hash: " and the hash in 16 hex digits, with a line end.
std::string DisplayHashLine();
