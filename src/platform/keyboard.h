// The keyboard (keyboard.cpp): the queue of keys the hosts fill and the game reads.
#pragma once

#include <functional>
#include <string>

// The next waiting key: "" when none, one character code, or "\0" followed by a scan code.
std::string ReadKey();
void FlushKeyboard();
// Hosts queue key presses here, in the order pressed.
void QueueKey(std::string key);
// Sees every answer ReadKey gives, "" included, in order: the window program's play recorder
// writes them down. Empty: nothing.
inline std::function<void(const std::string& key)> OnKeyRead;
bool KeyWaiting();
// The key at the front of the queue, "" when none; a host standing between the player and the
// game (one replaying a play) looks at what the player pressed before the game takes it.
std::string FrontKey();
// Drops the key at the front of the queue, if any.
void DropFrontKey();
