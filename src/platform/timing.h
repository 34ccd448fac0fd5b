// Timing and sound (timing.cpp): pauses, the 70 Hz retrace, the clock, the bell.
#pragma once

#include <cstdint>

void ShortPause();
void WaitRetrace();
// Returns at the start of a vertical retrace that began after the call.
void WaitNextRetrace();
// True while the display is in its vertical retrace (the 70 Hz emulation).
bool InRetrace();
// The palette was written or a frame copied to the Screen: the running retrace ends.
void NoteDisplayWrite();
int64_t FramesPassed();  // 70 Hz frame boundaries since the clock started
int64_t ElapsedNanos();
void Beep();
