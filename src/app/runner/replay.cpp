// The headless runner: a key script read batch by batch whenever the game finds the keyboard
// empty, the snapshots it asks for, and the reset that lets plays follow one another.
#include "app/runner/replay.h"

#include <filesystem>
#include <utility>

#include "app/frame_hash.h"
#include "app/runner/snapshot.h"
#include "game/game_state.h"
#include "game/map.h"
#include "game/view.h"
#include "gfx/tiles.h"
#include "platform/directories.h"
#include "platform/error_line.h"
#include "platform/headless/headless_host.h"
#include "platform/kit/text_lines.h"
#include "platform/runtime.h"
#include "start/run_game.h"
#include "start/startup.h"
#include "ui/dialogue.h"
#include "ui/font.h"

namespace {

// Calls `batch(lineNumber, tokens)` for every line that holds tokens and is not a comment.
template <typename Visit>
void ForEachBatchLine(std::string_view text, Visit visit) {
  int lineNumber = 0;
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    ++lineNumber;
    if (std::optional<ScriptBatch> batch = LineBatch(line)) visit(lineNumber, std::move(*batch));
  }
}

// The idle count a batch waits for before its keys are queued (the last idle: token counts).
int IdleBefore(const ScriptBatch& batch) {
  int idle = 0;
  for (const std::string& token : batch) idle = IdleCount(token).value_or(idle);
  return idle;
}

}  // namespace

std::vector<ScriptBatch> ParseScript(std::string_view text) {
  std::vector<ScriptBatch> batches;
  ForEachBatchLine(
      text, [&](int, std::vector<std::string> tokens) { batches.push_back(std::move(tokens)); });
  return batches;
}

std::string ScriptError(std::string_view text) {
  std::string error;
  ForEachBatchLine(text, [&](int lineNumber, const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens) {
      if (error.empty() && !IsScriptToken(token)) {
        // The token is shown escaped: a control byte in it must not reach the terminal raw.
        error = "line " + std::to_string(lineNumber) + ": unknown token '" +
                EscapeNonPrintable(token) + "'";
      }
    }
  });
  return error;
}

ReplayResult RunReplay(const std::vector<ScriptBatch>& batches, const std::string& dataDir,
                       const std::string& outDir, HeadlessHost::AnnouncementListener listener) {
  for (const ScriptBatch& batch : batches) {
    for (const std::string& token : batch) {
      if (!IsScriptToken(token)) {
        ReplayResult refused;
        refused.status = 2;
        return refused;
      }
    }
  }
  std::filesystem::create_directories(outDir);
  ResetEverything();
  SetStartDirectory(std::filesystem::absolute(dataDir).string());

  size_t nextBatch = 0;
  int idlePolls = 0;  // empty polls answered while the next batch waits
  bool scriptRanOut = false;
  bool endWritten = false;
  ReplayResult result;
  HeadlessHost host([&] {
    if (nextBatch == batches.size()) {
      WriteSnapshot(outDir, "final");
      result.hashLine = DisplayHashLine();
      scriptRanOut = true;
      throw ProgramExit{0};
    }
    if (idlePolls < IdleBefore(batches[nextBatch])) {
      ++idlePolls;
      return;
    }
    idlePolls = 0;
    const ScriptBatch& batch = batches[nextBatch++];
    for (const std::string& token : batch) {
      if (auto name = SnapName(token)) WriteSnapshot(outDir, *name);
    }
    for (const std::string& token : batch) {
      if (auto key = KeyForToken(token)) QueueKey(std::move(*key));
    }
  });
  host.ListenToAnnouncements(std::move(listener));
  GameRunHooks hooks;
  hooks.atEnd = [&] {
    WriteSnapshot(outDir, "end");
    result.hashLine = DisplayHashLine();
    endWritten = true;
  };
  // EndProgram and FatalError take the end snapshot in the hook; an exit thrown past them still
  // leaves one, of the display as it stands.
  hooks.afterEnd = [&] {
    if (!scriptRanOut && !endWritten) hooks.atEnd();
  };
  result.status = RunGame(host, hooks).status;
  result.console = ConsoleLog();
  return result;
}
