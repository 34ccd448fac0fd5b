// The life of the window's --record: the file opened before the program changes directory,
// the play recorded into it from the game's start, and the end that says whether it is whole.
#pragma once

#include <optional>
#include <string>

#include "app/play_recorder.h"
#include "app/window/recording_file.h"

// The window program's exit status when the play ended well but its recording could not be
// written whole (no game error uses it).
constexpr int kRecordingIncompleteStatus = 3;

class WindowRecording {
 public:
  // Opens `path`; on failure Problem() says why in one line and the file is untouched.
  explicit WindowRecording(const std::string& path);
  // A recording never started is abandoned: a file this run made is removed again.
  ~WindowRecording();
  WindowRecording(const WindowRecording&) = delete;
  WindowRecording& operator=(const WindowRecording&) = delete;

  const std::string& Problem() const { return file_.Problem(); }
  // Empties the file and records every key the game takes from now on, the heading naming
  // the fingerprint of the data in `startDirectory` (never the directory). False (the line
  // printed) when the file cannot be emptied.
  bool Start(const std::string& startDirectory);
  // Stops recording and closes the file. Gives the play's status: the game's own, or
  // kRecordingIncompleteStatus for a play that ended well whose recording is not whole.
  int Finish(int status);

 private:
  // "glimmerbrand: the recording FILE is incomplete: REASON" on standard error, from errno.
  void ReportIncomplete() const;

  RecordingFile file_;
  std::string shownPath_;
  std::optional<PlayRecorder> recorder_;
  bool started_ = false;
};
