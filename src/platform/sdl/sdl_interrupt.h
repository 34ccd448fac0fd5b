// Ctrl+C in the terminal the game was started from ends the game from the host's next wait,
// through the game's normal exit (on Windows also Ctrl+Break and closing the console).
#pragma once

// Puts the handler in place; SDL is told to leave the signals alone.
void CatchInterrupt();
// True once the player asked the game to end so.
bool Interrupted();
