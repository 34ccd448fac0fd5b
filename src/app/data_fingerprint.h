// A short fingerprint of the data files the game reads, so a shared play says which data it
// was made on: the same on every host (and in the browser) for the same files.
#pragma once

#include <string>
#include <string_view>

// Number of hex digits in a fingerprint.
constexpr size_t kFingerprintDigits = 12;

// The first 12 hex digits of a SHA-256 over the game's data files in `dir`: the files directly
// in it and in its maps/ and tiles/ folders whose names end in .dat, .pal, .map or .mdt (the
// kinds the game opens), each as its lower-case "/"-separated name, a NUL, its size in 8 bytes
// and its bytes, in byte order of those names. Other files (a mod's notes) do not count.
std::string DataFingerprint(const std::string& dir);
// True for 12 lower-case hex digits.
bool IsFingerprint(std::string_view text);
