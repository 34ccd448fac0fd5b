// How the runtime service files reach one another's state: the pieces a mode switch, a reset
// and the program end put back. Nothing outside src/platform/ includes this.
#pragma once

#include <string>

#include "platform/display_types.h"

// palette.cpp: all 256 entries back to the default table (a display write).
void LoadDefaultPalette();

// text_output.cpp: the text cursor to row 1, column 1.
void HomeTextCursor();
// text_output.cpp: the text colour a mode starts with (15 graphics, 7 message and console).
void SetDefaultTextColour(DisplayMode mode);
// text_output.cpp: the console log empty, and the host's console cleared.
void ClearConsole();
// text_output.cpp: cursor home, colour 7, console log empty.
void ResetTextOutput();

// display.cpp: console mode, both pictures 0.
void ResetDisplay();
// display.cpp: the display returns to the start-up console; the pictures are left as they are.
void ReturnToConsole();

// keyboard.cpp: the key queue empty.
void ResetKeyboard();

// timing.cpp: no display write and no retrace wait remembered.
void ResetTiming();

// program_end.cpp: FatalError, with what failed said in words (error_line.h's FailWith): the
// plain line after the report gives `what`, or the message and the source line when it is empty.
[[noreturn]] void FatalErrorSaying(int16_t code, const std::string& what, const char* file,
                                   unsigned line);
