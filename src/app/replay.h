// The headless runner: plays a key script through the real game, writing PNG and JSON
// snapshots of what a player would see and of the game state.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regular_file.h"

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
enum class ScriptRead { Line, End, Problem };

// A key script read a line at a time as the play goes on, from a regular file, a pipe or FIFO
// (also /dev/stdin or a shell's <(...)), or standard input for "-". Only the line being taken is
// kept: empty lines and comments are passed over whatever their length.
class ScriptStream {
 public:
  // False, with `problem` naming the path and why ("script s: is a directory, not a file"),
  // when the script cannot be opened.
  bool Open(const std::string& path, std::string& problem);
  // The next line that holds tokens (without its line end) and its number from 1. A read error
  // or a line longer than kMaxScriptLineBytes gives Problem, with `problem` saying so.
  ScriptRead NextLine(std::string& line, int& number, std::string& problem);
  // Back to the first line, for a script that can be read twice (a regular file): false else.
  bool Rewind();

 private:
  enum class LineKind { Blank, Comment, Tokens };
  bool Fill(std::string& problem);
  static void TakeLinePart(std::string_view part, std::string& line, LineKind& kind);

  FileDescriptor file_;
  std::string shown_;  // "script NAME: ", how problems name it
  bool seekable_ = false;
  std::string block_;
  size_t at_ = 0;
  bool ended_ = false;
  int lineNumber_ = 0;
};
// Far more than any play needs (a recorded line is a dozen bytes), and a bound on what one line
// of an endless stream can cost.
constexpr size_t kMaxScriptLineBytes = size_t{16} << 20;

// Empty when every token of the script is a key or a snap; otherwise which token on which line
// is wrong ("line 3: unknown token 'lfet'").
std::string ScriptError(std::string_view text);
// The same for one line's batch: its first unknown token, or empty.
std::string LineError(int lineNumber, const ScriptBatch& batch);
// Reads `stream` to its end, a line at a time: empty when every line can be played, else the
// line to print ("NAME: line 3: unknown token 'lfet'", or why the script cannot be read).
std::string CheckScript(ScriptStream& stream, const std::string& name);

// The status of a play that the script stopped (an unknown token, a read error), as of a bad
// command line.
constexpr int kScriptFaultStatus = 2;

// The script as the runner takes it, one batch at a time: false at its end, or with `problem`
// set to the line to print when the script cannot go on.
using NextBatch = std::function<bool(ScriptBatch& batch, std::string& problem)>;
// The batches of `stream`'s lines, each checked as it is taken; `name` is the script's as the
// command line gave it.
NextBatch StreamBatches(ScriptStream& stream, const std::string& name);

struct ReplayResult {
  int status = 0;        // the game's exit status (0 when the script ran out)
  std::string console;   // what the game wrote to the start-up console
  std::string hashLine;  // DisplayHashLine() of the `final` or `end` snapshot's display
  std::string problem;   // why the script stopped the play (status kScriptFaultStatus)
};

// Runs the game from its start-up in this process on the headless host, with `dataDir` as the
// start directory and snapshots written to `outDir`, taking the script's batches as the game
// asks for keys. Every piece of global state is reset first, so runs can follow one another in
// one process. A script that stops the play ends it with kScriptFaultStatus and no snapshot.
ReplayResult RunReplay(const NextBatch& next, const std::string& dataDir,
                       const std::string& outDir);
// The same for batches in memory; a batch holding a token that is neither a key nor a snap
// gives kScriptFaultStatus without running the game.
ReplayResult RunReplay(const std::vector<ScriptBatch>& batches, const std::string& dataDir,
                       const std::string& outDir);

// Writes outDir/NAME.png (unless the console mode is active) and outDir/NAME.json.
void WriteSnapshot(const std::string& outDir, const std::string& name);
