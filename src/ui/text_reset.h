// Puts the interface's tables back to how the program starts, so tests and successive headless
// runs begin alike.
#pragma once

// FontGlyphs all 0 and every DialogueLines entry empty, as before LoadFont and LoadDialogue.
void ResetText();
