// Noticing that another X client destroyed the game's window outright, so that it counts as
// closing the window instead of ending the program through Xlib's default error handler.
#pragma once

struct SDL_Window;

// Puts the handler in place. Called before SDL starts its video: SDL keeps the handler it finds
// and puts it back as it shuts down, while a request about the window may still be in flight.
void InstallWindowLossHandler();
// Watches `window` when it is an X11 window; does nothing on other window systems.
void WatchForWindowLoss(SDL_Window* window);
// True once an X request about the watched window failed because the window is gone.
bool WindowGone();
