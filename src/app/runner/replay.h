// The headless runner: plays a key script (app/key_script.h) through the real game, writing PNG
// and JSON snapshots of what a player would see and of the game state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_script.h"
#include "app/runner/script_input.h"
#include "platform/headless/headless_host.h"

// The batches of a script's lines, in order.
std::vector<ScriptBatch> ParseScript(std::string_view text);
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
// messages show it.
NextBatch StreamBatches(ScriptStream& stream, const std::string& name);

struct ReplayResult {
  int status = 0;        // the game's exit status (0 when the script ran out)
  std::string console;   // what the game wrote to the start-up console
  std::string hashLine;  // DisplayHashLine() of the `final` or `end` snapshot's display
  std::string problem;   // why the script stopped the play (status kScriptFaultStatus)
};

// What a caller may follow of a run besides its snapshots, each with the virtual clock's time.
struct ReplayWatch {
  std::function<void(int64_t nanos)> shown;                          // the display is shown
  std::function<void(const std::string& name, int64_t nanos)> snap;  // a snapshot is taken
  std::function<void(int64_t nanos)> ended;  // the last snapshot (`final` or `end`)
};

// Runs the game from its start-up in this process on the headless host, with `dataDir` as the
// start directory and snapshots written to `outDir`, taking the script's batches as the game
// asks for keys. Every piece of global state is reset first, so runs can follow one another in
// one process. A script that stops the play ends it with kScriptFaultStatus and no snapshot.
// `listener`, when set, hears every announcement with its virtual time.
ReplayResult RunReplay(const NextBatch& next, const std::string& dataDir, const std::string& outDir,
                       HeadlessHost::AnnouncementListener listener = nullptr,
                       const ReplayWatch& watch = {});
// The same for batches in memory; a batch holding a token that is neither a key nor a snap
// gives kScriptFaultStatus without running the game.
ReplayResult RunReplay(const std::vector<ScriptBatch>& batches, const std::string& dataDir,
                       const std::string& outDir,
                       HeadlessHost::AnnouncementListener listener = nullptr,
                       const ReplayWatch& watch = {});
