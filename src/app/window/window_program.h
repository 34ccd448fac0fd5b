// The window program as a whole: options, start directory, recording, the window host, the
// game, and the frame hash printed at the end when asked for.
#pragma once

// Runs glimmerbrand with its command line; returns the exit status.
int RunWindowProgram(int argc, const char* const* argv);
