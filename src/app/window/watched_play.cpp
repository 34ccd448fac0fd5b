// Reading the window's --watch play: a regular file read whole and bounded, or the link given
// on the command line, then the link's fingerprint checked and every token checked.
#include "app/window/watched_play.h"

#include "app/play_link.h"
#include "platform/error_line.h"
#include "platform/kit/text_lines.h"
#include "platform/regular_file.h"

namespace {

// The work falls into two steps at two times. The constructor only fetches the text and keeps
// either it or a problem, reporting nothing itself; BatchesFor later hands out that kept problem
// or turns the text into batches. The text is kept as it was read, so a file that holds a link is
// decoded there like a link given as the argument.
constexpr size_t kMaxWatchedBytes = size_t{16} << 20;

}  // namespace

WatchedPlay::WatchedPlay(const std::string& argument) {
  if (argument.find("#play=") != std::string::npos) {
    shown_ = "the play link";
    text_ = argument;
    return;
  }
  shown_ = "--watch " + EscapeNonPrintable(argument);
  FileRead read = ReadRegularFile(argument, kMaxWatchedBytes);
  switch (read.status) {
    case FileReadStatus::Read: break;
    case FileReadStatus::Missing: problem_ = "cannot use " + shown_ + ": no such file"; return;
    case FileReadStatus::NotRegular:
      problem_ = "cannot use " + shown_ + ": it is " + read.kind + ", not a file";
      return;
    case FileReadStatus::Refused: problem_ = "cannot use " + shown_ + ": " + read.reason; return;
  }
  // No return is needed: the bytes are still stored below, but BatchesFor gives up on problem_
  // before it looks at them.
  if (read.longer) {
    problem_ =
        "cannot use " + shown_ + ": longer than " + std::to_string(kMaxWatchedBytes) + " bytes";
  }
  text_ = std::move(read.bytes);
}

std::vector<ScriptBatch> WatchedPlay::BatchesFor(const std::string& dataDir,
                                                 std::string& problem) const {
  problem = problem_;
  if (!problem.empty()) return {};
  std::string script = text_;
  if (IsPlayLink(text_)) {
    DecodedPlayLink link = DecodePlayLinkFor(text_, dataDir);
    if (!link.problem.empty()) {
      problem = link.problem;
      return {};
    }
    script = std::move(link.script);
  }
  std::vector<ScriptBatch> batches;
  std::string_view rest = script;
  for (int line = 1; !rest.empty(); ++line) {
    std::optional<ScriptBatch> batch = LineBatch(TakeLine(rest));
    if (!batch) continue;
    for (const std::string& token : *batch) {
      if (!IsScriptToken(token)) {
        problem = shown_ + ": line " + std::to_string(line) + ": unknown token '" +
                  EscapeNonPrintable(token) + "'";
        return {};
      }
    }
    batches.push_back(std::move(*batch));
  }
  return batches;
}
