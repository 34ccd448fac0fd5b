// Window loss on Windows: only the thread that made a window can destroy it, so another program
// can only ask it to close, which arrives as SDL's close event like any other. Nothing to watch.
#include "platform/sdl/sdl_window_loss.h"

void InstallWindowLossHandler() {}

void WatchForWindowLoss(SDL_Window*) {}

bool WindowGone() { return false; }
