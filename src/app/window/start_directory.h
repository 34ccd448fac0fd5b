// Where the window program starts the game: the --data directory, the installed data when the
// program runs from its installed place, or else the directory it was started in.
#pragma once

#include <string>

// Changes into the start directory and makes it the game's; returns an error text ("cannot
// enter DIR: reason"), empty when the game can start.
std::string EnterStartDirectory(const std::string& dataDir);
