// The headless runner: a key script read batch by batch whenever the game finds the keyboard
// empty, the snapshots it asks for, and the reset that lets plays follow one another.
#include "app/runner/replay.h"

#include <filesystem>
#include <optional>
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
#include "platform/keyboard.h"
#include "platform/kit/text_lines.h"
#include "platform/program_end.h"
#include "platform/text_output.h"
#include "platform/utf8_path.h"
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

std::string LineError(int lineNumber, const ScriptBatch& batch) {
  for (const std::string& token : batch) {
    // Shown escaped and cut: a control byte must not reach the terminal raw, and a token of a
    // megabyte must not fill it.
    if (!IsScriptToken(token)) {
      return "line " + std::to_string(lineNumber) + ": unknown token '" + ShownInput(token) + "'";
    }
  }
  return "";
}

std::string ScriptError(std::string_view text) {
  std::string error;
  ForEachBatchLine(text, [&](int lineNumber, const std::vector<std::string>& tokens) {
    if (error.empty()) error = LineError(lineNumber, tokens);
  });
  return error;
}

std::string CheckScript(ScriptStream& stream, const std::string& name) {
  std::string line, problem;
  int number = 0;
  ScriptRead read;
  while ((read = stream.NextLine(line, number, problem)) == ScriptRead::Line) {
    const std::optional<ScriptBatch> batch = LineBatch(line);
    if (std::string error = LineError(number, batch.value_or(ScriptBatch())); !error.empty()) {
      return EscapeNonPrintable(name) + ": " + error;
    }
  }
  return read == ScriptRead::Problem ? "glimmerbrand-replay: " + problem : "";
}

NextBatch StreamBatches(ScriptStream& stream, const std::string& name) {
  return [&stream, name](ScriptBatch& batch, std::string& problem) {
    std::string line, readProblem;
    int number = 0;
    const ScriptRead read = stream.NextLine(line, number, readProblem);
    if (read == ScriptRead::Problem) problem = "glimmerbrand-replay: " + readProblem;
    if (read != ScriptRead::Line) return false;
    batch = LineBatch(line).value_or(ScriptBatch());
    if (std::string error = LineError(number, batch); !error.empty()) {
      problem = EscapeNonPrintable(name) + ": " + error;
      return false;
    }
    return true;
  };
}

ReplayResult RunReplay(const std::vector<ScriptBatch>& batches, const std::string& dataDir,
                       const std::string& outDir, HeadlessHost::AnnouncementListener listener,
                       const ReplayWatch& watch) {
  for (const ScriptBatch& batch : batches) {
    if (!LineError(0, batch).empty()) {
      ReplayResult refused;
      refused.status = kScriptFaultStatus;
      return refused;
    }
  }
  size_t next = 0;
  return RunReplay(
      [&](ScriptBatch& batch, std::string&) {
        if (next == batches.size()) return false;
        batch = batches[next++];
        return true;
      },
      dataDir, outDir, std::move(listener), watch);
}

ReplayResult RunReplay(const NextBatch& next, const std::string& dataDir, const std::string& outDir,
                       HeadlessHost::AnnouncementListener listener, const ReplayWatch& watch) {
  std::filesystem::create_directories(PathFromUtf8(outDir));
  ResetEverything();
  SetStartDirectory(Utf8Path(std::filesystem::absolute(PathFromUtf8(dataDir))));

  // The next batch, taken from the script at the first empty poll after the one before, and
  // the empty polls its keys wait for, counted once when it is taken.
  std::optional<ScriptBatch> waiting;
  int idleBefore = 0;
  int idlePolls = 0;  // empty polls answered while the waiting batch waits
  bool scriptEnded = false;
  bool endWritten = false;
  ReplayResult result;
  HeadlessHost* running = nullptr;
  auto now = [&] { return running->NowNanos(); };
  HeadlessHost host([&] {
    if (!waiting) {
      ScriptBatch batch;
      if (!next(batch, result.problem)) {
        scriptEnded = true;
        // A script that cannot go on ends the play as it stands, without a snapshot.
        if (!result.problem.empty()) throw ProgramExit{kScriptFaultStatus};
        WriteSnapshot(outDir, "final");
        if (watch.ended) watch.ended(now());
        result.hashLine = DisplayHashLine();
        throw ProgramExit{0};
      }
      idleBefore = IdleBefore(batch);
      waiting = std::move(batch);
    }
    if (idlePolls < idleBefore) {
      ++idlePolls;
      return;
    }
    idlePolls = 0;
    const ScriptBatch batch = std::move(*waiting);
    waiting.reset();
    for (const std::string& token : batch) {
      if (auto name = SnapName(token)) {
        WriteSnapshot(outDir, *name);
        if (watch.snap) watch.snap(*name, now());
      }
    }
    for (const std::string& token : batch) {
      if (auto key = KeyForToken(token)) QueueKey(std::move(*key));
    }
  });
  host.ListenToAnnouncements(std::move(listener));
  running = &host;
  if (watch.shown) host.SetShowHook([&] { watch.shown(now()); });
  GameRunHooks hooks;
  hooks.atEnd = [&] {
    WriteSnapshot(outDir, "end");
    if (watch.ended) watch.ended(now());
    result.hashLine = DisplayHashLine();
    endWritten = true;
  };
  // EndProgram and FatalError take the end snapshot in the hook; an exit thrown past them still
  // leaves one, of the display as it stands.
  hooks.afterEnd = [&] {
    if (!scriptEnded && !endWritten) hooks.atEnd();
  };
  result.status = RunGame(host, hooks).status;
  result.console = ConsoleLog();
  return result;
}
