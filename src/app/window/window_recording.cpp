// The window's --record from opening to the last byte.
#include "app/window/window_recording.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/command_line.h"
#include "app/data_fingerprint.h"
#include "platform/error_line.h"
#include "platform/keyboard.h"

// Ties the global key hook to the file for one run: Start empties the file and sets OnKeyRead,
// each key then goes through the recorder to file_, and Finish unhooks before it closes. The hook
// and the recorder's callbacks hold `this`, so the object must stay in place once started.
WindowRecording::WindowRecording(const std::string& path)
    : file_(path), shownPath_(EscapeNonPrintable(path)) {}

WindowRecording::~WindowRecording() {
  if (recorder_) OnKeyRead = nullptr;
  // Start sets started_ before it touches the file, so a file whose start or recording failed
  // later is kept.
  if (!started_) file_.Abandon();
}

bool WindowRecording::Start(const std::string& startDirectory) {
  started_ = true;
  if (!file_.Start()) {
    ReportIncomplete();
    return false;
  }
  recorder_.emplace([this](std::string_view text) { return file_.Append(text); },
                    TodaysHeading(ProgramVersion(), DataFingerprint(startDirectory)),
                    [this] { ReportIncomplete(); });
  OnKeyRead = [this](const std::string& key) { recorder_->KeyRead(key); };
  return true;
}

int WindowRecording::Finish(int status) {
  OnKeyRead = nullptr;
  const bool closed = file_.Finish();
  bool whole = recorder_ && recorder_->Complete();
  // A write that failed said so when it failed; data that cannot reach the file says so now.
  if (whole && !closed) {
    ReportIncomplete();
    whole = false;
  }
  // A failing status wins: 2 stays 2 even with an incomplete recording, and only 0 is replaced.
  return whole || status != 0 ? status : kRecordingIncompleteStatus;
}

void WindowRecording::ReportIncomplete() const {
  std::cerr << "glimmerbrand: the recording " << shownPath_
            << " is incomplete: " << std::strerror(errno) << std::endl;
}
