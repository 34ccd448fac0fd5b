// assets/dialogue.txt: the characters' talks, one line a row ending in its marker, and the
// diag.dat text the game reads with LoadDialogue.
#pragma once

#include <string>
#include <vector>

// The widest row the message window shows whole.
constexpr size_t kMaxTalkRow = 52;

// The talks in entry order: the king's (tile 1001), then the advisor's (tile 1002).
std::vector<std::string> ReadDialogueSource(const std::string& path);
// One line a talk, quoted when it holds a comma.
std::string DialogueFileText(const std::vector<std::string>& talks);
