// The window's speech: the announcement stream read aloud by the system's speech service. One
// small interface, so each system has a backend of its own behind it: speech-dispatcher on
// Linux (sdl_speech_dispatcher.cpp); elsewhere none yet (sdl_speech_unavailable.cpp).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"

class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  // Queues `text` (one line of UTF-8) to be spoken without waiting for the speech itself. A
  // cursor item that follows a cursor item cancels the stale one if it is still being spoken.
  virtual void Say(std::string_view text, AnnounceKind kind) = 0;
};

// Connects to the system's speech service. When there is none to speak through: nothing, and
// `problem` says why in a few words.
std::unique_ptr<SpeechOutput> OpenSpeechOutput(std::string& problem);
