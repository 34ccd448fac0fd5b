// Scripted plays for the tests: run a key script through the real game (in this process, or as
// the glimmerbrand-replay program), then read the snapshots it wrote.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

struct PlayRun {
  int status = 0;
  std::string outDir;   // where the snapshots are
  std::string console;  // what the game wrote to the start-up console
};

// Runs `script` (the text of a script file) in-process through RunReplay; `dataDir` defaults to
// the committed data/.
PlayRun Play(std::string_view script, const std::string& dataDir = GLIMMER_DATA_DIR);

struct ProcessRun {
  int status = 0;
  std::string outDir, stdoutText, stderrText;
  long peakRssKb = -1;  // the program's peak resident memory
};
// Runs the glimmerbrand-replay program itself on `script`.
ProcessRun PlayProcess(std::string_view script, const std::string& dataDir = GLIMMER_DATA_DIR);
// Runs it on the script file at `scriptPath`, whatever that is (a FIFO, a directory); a run that
// hangs fails the test and is killed.
ProcessRun PlayProcessOn(const std::string& scriptPath,
                         const std::string& dataDir = GLIMMER_DATA_DIR);
// Runs `command` (a program and its first arguments, such as "prlimit --as=N") with the
// runner's usual arguments after it.
ProcessRun PlayProcessUnder(const std::vector<std::string>& command, std::string_view script,
                            const std::string& dataDir = GLIMMER_DATA_DIR);

// True in a build with AddressSanitizer, which keeps freed memory aside for a while (so a peak
// says little) and needs an address space far beyond any limit a test would set.
bool AddressSanitized();
// The runner's peak resident memory in kilobytes on a short play of the shipped data: what any
// play costs on this build (a sanitizer's shadow memory included), measured once.
long RunnerBaselinePeakKb();

// A snapshot's JSON, flattened: numbers and strings by key, the palette as triples.
struct Snapshot {
  std::map<std::string, int64_t> numbers;  // booleans read as 0/1
  std::map<std::string, std::string> strings;
  std::map<std::string, double> reals;  // every number, fractions included ("time_ms")
  std::vector<std::array<int, 3>> palette;
  int64_t Number(const std::string& key) const;  // fails the test when missing
  const std::string& String(const std::string& key) const;
  double Real(const std::string& key) const;
};
Snapshot LoadSnapshot(const std::string& outDir, std::string_view name);
RgbImage LoadSnapshotPng(const std::string& outDir, std::string_view name);

// A copy of data/ in a scratch directory, for tests that break one file.
std::string CopyOfData(std::string_view tag);
// The files and folders below `dir`, as paths relative to it, sorted; none when there is no
// `dir`. For checking what a play wrote, or that it wrote nothing.
std::vector<std::string> Listing(const std::string& dir);

// The fields of a text data file of plain numbers (commas, blanks and line ends separate them).
std::vector<std::string> NumberFields(std::string_view text);
// `text` with its field number `index` (from 0, as NumberFields counts) replaced by `value`,
// every other byte kept; fails the test when the text has no such field.
std::string ReplaceField(std::string_view text, size_t index, std::string_view value);
// The file at `path` with its field number `index` replaced by `value`, as ReplaceField does.
void EditField(const std::string& path, size_t index, std::string_view value);
