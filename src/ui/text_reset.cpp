// Puts the interface's text tables, the font's glyphs and the dialogue lines, back to their
// start-up state.
#include "ui/text_reset.h"

#include "ui/dialogue.h"
#include "ui/font.h"

void ResetText() {
  FontGlyphs = {};
  DialogueLines = {};
}
