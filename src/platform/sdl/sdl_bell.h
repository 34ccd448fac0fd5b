// The window host's bell: a short square-wave tone through SDL audio. The audio device is open
// only while a tone plays.
#pragma once

#include <cstdint>

class SdlBell {
 public:
  // Sounds the tone; false when no audio device can be opened (the host then rings the
  // terminal's bell).
  bool Ring();
  // Closes the device once its tone has played: an open device keeps a mixing thread awake.
  void ReleaseFinishedTone();
  void Close();

 private:
  uint32_t device_ = 0;
  bool failed_ = false;
};
