// The game's entry in a window. Started plainly it reads its data from the directory it is
// started in and writes no file; the options (glimmerbrand --help) belong to the window program.
#include "app/window/window_program.h"

int main(int argc, char** argv) { return RunWindowProgram(argc, argv); }
