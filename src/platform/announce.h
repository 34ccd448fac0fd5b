// The announcement stream: every text the interface shows, as the player reads it, handed to the
// host, which may speak it, show it to a screen reader or write it down. Announcing never draws,
// waits or moves the clock, so a play looks and lasts the same with or without a listener.
#pragma once

#include <string_view>

// Text that has appeared: a page line, a message, a talk's rows. The host receives it as one
// line of UTF-8 (control bytes read as blanks, bytes from 128 up as Latin-1), blanks at either
// end dropped; a text that is only blanks is not announced.
void Announce(std::string_view text);
// The item under a cursor that has just moved or been drawn: it replaces the previous item's name
// where that is still waiting to be heard.
void AnnounceCursor(std::string_view text);
