// The notice shown when a glyph cell of fontdata.dat holds neither 0 nor 1.
#include "ui/font_error.h"

#include <string>

#include "platform/announce.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/text_output.h"
#include "platform/timing.h"
#include "ui/font.h"
#include "ui/windows.h"

void FontErrorScreen() {
  ClearScreen();
  SetScreenMode(DisplayMode::Message);
  Beep();
  SetTextColour(4);
  const std::string lines[] = {
      "Error in FONTDATA.DAT",
      "This could be the result of unauthorized tampering with the file.",
      "To fix: edit FONTDATA.DAT; make sure only 1's, 0's, and commas are there.",
      "",
      "If you are still having trouble...",
      "Send email to: " + std::string(kFontContact),
      "to obtain a fresh copy of the file",
      "",
      "Program will now continue, but may exhibit erratic behavior...",
  };
  for (const std::string& line : lines) {
    PrintText(line, true);
    Announce(line);
  }
  WaitForKey();
  // The switch back clears the picture and puts the default palette in force; the game goes
  // on in it, nothing is repaired.
  SetScreenMode(DisplayMode::Graphics);
}
