// Where the runner's key script comes from: a file, a pipe or FIFO, or standard input.
#pragma once

#include <cstddef>
#include <string>

// Reads the script at `path` into `text`, once from start to end: a regular file, a pipe or FIFO
// (also /dev/stdin or a shell's <(...)), or standard input for "-", to at most kMaxScriptBytes.
// Otherwise false, and `problem` names the path and why ("script s: is a directory, not a file").
bool ReadScriptFile(const std::string& path, std::string& text, std::string& problem);
// Far more than any play needs (a long recorded play is a few hundred kilobytes), and a bound on
// what an endless stream can cost.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;
