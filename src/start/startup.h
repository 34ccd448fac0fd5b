// The program's spine: the start-up sequence and the endless key loop.
#pragma once

// Runs start-up and then MainLoop; leaves only by throwing ProgramExit.
[[noreturn]] void Main();
[[noreturn]] void MainLoop();
// Every layer's tables back to how the program starts (ResetPlatform, ResetPictures, ResetWorld,
// ResetText), so runs and tests can follow one another in one process.
void ResetEverything();
// One pass of the key loop (poll, dispatch, warps and redraw after a handled key).
void MainLoopPass();
