// The headless runner: plays a key script through the real game, writing PNG and JSON
// snapshots of what a player would see and of the game state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"

using ScriptBatch = std::vector<std::string>;

// Each line that is neither empty nor a '#' comment is one batch of blank-separated tokens.
std::vector<ScriptBatch> ParseScript(std::string_view text);
// The key string a token queues ("up" -> "\0H", "m" -> "m", "char:13", "scan:59"), or nothing
// when the token is not a key (a snap: token, or a typo, which the runner reports).
std::optional<std::string> KeyForToken(std::string_view token);

// The token that queues `key` (the reverse of KeyForToken), as the window's play recorder writes
// it.
std::string TokenForKey(std::string_view key);
// N of an "idle:N" token: the line's keys wait until the game has found the keyboard empty N
// times since the previous line was taken (a recorded play's timing). Nothing for other tokens.
std::optional<int> IdleCount(std::string_view token);

// The snapshot name of a "snap:NAME" token (letters, digits, '_' and '-'), or nothing.
std::optional<std::string> SnapName(std::string_view token);
// Reads the script at `path` into `text`, once from start to end: a regular file, a pipe or FIFO
// (also /dev/stdin or a shell's <(...)), or standard input for "-", to at most kMaxScriptBytes.
// Otherwise false, and `problem` names the path and why ("script s: is a directory, not a file").
bool ReadScriptFile(const std::string& path, std::string& text, std::string& problem);
// Far more than any play needs (a long recorded play is a few hundred kilobytes), and a bound on
// what an endless stream can cost.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// Empty when every token of the script is a key or a snap; otherwise which token on which line
// is wrong ("line 3: unknown token 'lfet'").
std::string ScriptError(std::string_view text);

struct ReplayResult {
  int status = 0;        // the game's exit status (0 when the script ran out)
  std::string console;   // what the game wrote to the start-up console
  std::string hashLine;  // DisplayHashLine() of the `final` or `end` snapshot's display
};

// Runs the game from its start-up in this process on the headless host, with `dataDir` as the
// start directory and snapshots written to `outDir`. Every piece of global state is reset
// first, so runs can follow one another in one process. A batch holding a token that is neither
// a key nor a snap gives status 2 without running the game. `listener`, when set, hears every
// announcement with its virtual time.
ReplayResult RunReplay(const std::vector<ScriptBatch>& batches, const std::string& dataDir,
                       const std::string& outDir,
                       HeadlessHost::AnnouncementListener listener = nullptr);

// Writes outDir/NAME.png (unless the console mode is active) and outDir/NAME.json.
void WriteSnapshot(const std::string& outDir, const std::string& name);
