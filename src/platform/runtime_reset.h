// The platform layer back to its start (runtime_reset.cpp), for tests and successive headless
// runs.
#pragma once

// Puts every display, keyboard and timing state back to how the program starts (for tests).
void ResetRuntime();
// Closes every channel and returns to the start directory (for tests).
void ResetFiles();
// The whole platform layer back to its start: ResetRuntime, and ResetFiles (every channel
// closed, the start directory current again). The installed host is left as it is.
void ResetPlatform();
