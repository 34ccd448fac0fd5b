// Dialogue: the characters' talks from diag.dat, typed row by row and page by page.
#pragma once

#include <array>
#include <string>

// Entry k is what the cell code 1000 + k speaks; LoadDialogue fills entries 1 and 2.
inline std::array<std::string, 101> DialogueLines;

// Reads the king's and the advisor's talks, two string fields of diag.dat, into entries 1 and 2.
void LoadDialogue();
// Talks to the cell the hero faces: 1000..1100 types its entry ("*" waits, "&" goes on, "@"
// ends), 2000 opens the shop, anything else gives the no-one message; sets RedrawMenu.
void TalkTo();
