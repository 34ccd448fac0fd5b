// The play recorder of the window and the page. The game's course depends only on which key
// each ReadKey gives (no game rule looks at the clock), so the key with its count of empty polls
// before it is enough for the headless runner to take every key at the same point of the game.
#include "app/play_recorder.h"

#include <utility>

#include "app/key_script.h"

namespace {

// A path as one comment line: a line break in it would end the comment.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = '?';
  }
  return text;
}

}  // namespace

PlayRecorder::PlayRecorder(Sink sink, const std::string& startDirectory,
                           std::function<void()> onFailure)
    : sink_(std::move(sink)), onFailure_(std::move(onFailure)) {
  Write(
      "# A play recorded by glimmerbrand: each line is a key the game took, after the game\n"
      "# found the keyboard empty N times (idle:N). The game started in\n"
      "#   " +
      OneLine(startDirectory) +
      "\n"
      "# Replay: glimmerbrand-replay --hash --data DIR FILE (DIR: that directory)\n");
}

PlayRecorder::PlayRecorder(std::ostream& out, const std::string& startDirectory)
    : PlayRecorder(
          [&out](std::string_view text) {
            out << text << std::flush;
            return out.good();
          },
          startDirectory, nullptr) {}

void PlayRecorder::KeyRead(const std::string& key) {
  if (key.empty()) {
    ++emptyPolls_;
    return;
  }
  Write(RecordedKeyLine(emptyPolls_, key));
  emptyPolls_ = 0;
}

void PlayRecorder::Write(std::string_view text) {
  if (!complete_) return;
  if (!sink_(text)) {
    complete_ = false;
    if (onFailure_) onFailure_();
  }
}
