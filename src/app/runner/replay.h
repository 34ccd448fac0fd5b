// The headless runner: plays a key script (app/key_script.h) through the real game, writing PNG
// and JSON snapshots of what a player would see and of the game state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/key_script.h"
#include "platform/headless/headless_host.h"

// The batches of a script's lines, in order.
std::vector<ScriptBatch> ParseScript(std::string_view text);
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
