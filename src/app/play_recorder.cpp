// The play recorder of the window and the page. The game's course depends only on which key
// each ReadKey gives (no game rule looks at the clock), so the key with its count of empty polls
// before it is enough for the headless runner to take every key at the same point of the game.
#include "app/play_recorder.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "app/key_script.h"

RecordingHeading TodaysHeading(std::string version, std::string fingerprint) {
  using namespace std::chrono;
  const year_month_day day(floor<days>(system_clock::now()));
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return {std::move(version), std::move(fingerprint), date};
}

PlayRecorder::PlayRecorder(Sink sink, const RecordingHeading& heading,
                           std::function<void()> onFailure)
    : sink_(std::move(sink)), onFailure_(std::move(onFailure)) {
  Write("# A play recorded by glimmerbrand " + heading.version + " on " + heading.date +
        ", on the data with fingerprint " + heading.fingerprint +
        ".\n"
        "# Each line is a key the game took, after the game found the keyboard empty N times\n"
        "# (idle:N). Replay: glimmerbrand-replay --hash --data DIR FILE, DIR holding that data.\n");
}

PlayRecorder::PlayRecorder(std::ostream& out, const RecordingHeading& heading)
    : PlayRecorder(
          [&out](std::string_view text) {
            out << text << std::flush;
            return out.good();
          },
          heading, nullptr) {}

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
