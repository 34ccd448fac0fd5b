// Dialogue: the characters' talks from diag.dat, typed row by row and page by page.
#pragma once

#include <array>
#include <string>

inline std::array<std::string, 101> DialogueLines;

void LoadDialogue();
void TalkTo();
