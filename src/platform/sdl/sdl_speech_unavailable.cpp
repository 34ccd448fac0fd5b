// The speech backend of a system that has none yet (Windows: its screen readers' API or SAPI
// would go here): the window plays on silently and says so once.
#include "platform/sdl/sdl_speech.h"

std::unique_ptr<SpeechOutput> OpenSpeechOutput(std::string& problem) {
  problem = "speech is not available in this build yet";
  return nullptr;
}
