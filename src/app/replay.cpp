// The headless runner: a key script read batch by batch whenever the game finds the keyboard
// empty, the snapshots it asks for, and the reset that lets plays follow one another.
#include "app/replay.h"

#include <charconv>
#include <filesystem>
#include <utility>

#include "app/frame_hash.h"
#include "game/game_state.h"
#include "game/map.h"
#include "game/view.h"
#include "gfx/tiles.h"
#include "platform/error_line.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/text_lines.h"
#include "start/run_game.h"
#include "start/startup.h"
#include "ui/dialogue.h"
#include "ui/font.h"

namespace {

constexpr std::string_view kBlanks = " \t";

std::vector<std::string> SplitTokens(std::string_view line) {
  std::vector<std::string> tokens;
  size_t at = line.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    const size_t end = line.find_first_of(kBlanks, at);
    tokens.emplace_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    at = line.find_first_not_of(kBlanks, end == std::string_view::npos ? line.size() : end);
  }
  return tokens;
}

// Calls `batch(lineNumber, tokens)` for every line that holds tokens and is not a comment.
template <typename Visit>
void ForEachBatchLine(std::string_view text, Visit visit) {
  int lineNumber = 0;
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos || line[first] == '#') continue;
    visit(lineNumber, SplitTokens(line));
  }
}

// A decimal code 0..255 after `prefix`, or -1.
int CodeAfter(std::string_view token, std::string_view prefix) {
  if (!token.starts_with(prefix)) return -1;
  const std::string_view digits = token.substr(prefix.size());
  int code = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return -1;
  return code <= 255 ? code : -1;
}

bool ValidToken(std::string_view token) {
  return KeyForToken(token).has_value() || SnapName(token).has_value() ||
         IdleCount(token).has_value();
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

namespace {

// The script's names for keys, both ways: a token reads as its key, a key is written as its name.
struct NamedKey {
  std::string_view token;
  const std::string& key;
};
const NamedKey kNamedKeys[] = {
    {"up", kUpKey}, {"down", kDownKey},  {"left", kLeftKey},   {"right", kRightKey},
    {"f1", kF1Key}, {"esc", kEscapeKey}, {"space", kSpaceKey}, {"enter", kEnterKey},
};

}  // namespace

std::optional<std::string> KeyForToken(std::string_view token) {
  for (const NamedKey& named : kNamedKeys) {
    if (token == named.token) return named.key;
  }
  if (token.size() == 1 && token[0] > ' ' && token[0] < 0x7f) return std::string(token);
  if (const int code = CodeAfter(token, "char:"); code > 0) {
    return std::string(1, static_cast<char>(code));
  }
  if (const int scan = CodeAfter(token, "scan:"); scan >= 0) {
    return ScanKey(static_cast<uint8_t>(scan));
  }
  return std::nullopt;
}

std::string TokenForKey(std::string_view key) {
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.key) return std::string(named.token);
  }
  if (key.size() == 2 && key[0] == '\0') {
    return "scan:" + std::to_string(static_cast<uint8_t>(key[1]));
  }
  // '#' alone would start a comment when it opens a line.
  if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7f && key[0] != '#') return std::string(key);
  return "char:" + std::to_string(key.empty() ? 0 : static_cast<uint8_t>(key[0]));
}

std::optional<int> IdleCount(std::string_view token) {
  constexpr std::string_view kPrefix = "idle:";
  if (!token.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = token.substr(kPrefix.size());
  int count = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return count >= 0 ? std::optional<int>(count) : std::nullopt;
}

std::optional<std::string> SnapName(std::string_view token) {
  constexpr std::string_view kPrefix = "snap:";
  if (!token.starts_with(kPrefix) || token.size() == kPrefix.size()) return std::nullopt;
  const std::string_view name = token.substr(kPrefix.size());
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return std::nullopt;
  }
  return std::string(name);
}

std::string ScriptError(std::string_view text) {
  std::string error;
  ForEachBatchLine(text, [&](int lineNumber, const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens) {
      if (error.empty() && !ValidToken(token)) {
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
      if (!ValidToken(token)) {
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
