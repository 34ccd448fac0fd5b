// SDL key presses as the game's key strings (see ReadKey).
#pragma once

#include <SDL.h>

#include <string>

// The key string of a key press: its character code, or "\0" and the PC scan code for keys
// without one; empty for keys the game never sees (modifiers alone).
std::string KeyString(const SDL_Keysym& sym);
