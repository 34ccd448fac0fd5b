// Text on the display (text_output.cpp): the text cursor and colour, the ROM fonts the text is
// drawn in, and what the start-up console holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

void PrintText(std::string_view text, bool lineEnd);
void SetTextColour(int16_t colour);
int16_t TextRow();     // text cursor row, from 1
int16_t TextColumn();  // text cursor column, from 1
// The 8 shape bytes of a character code 0..127 (codes outside draw blank).
const std::array<uint8_t, 8>& RomFont(int16_t code);
// The 14 shape bytes of the message mode's 8x14 character set.
const std::array<uint8_t, 14>& RomFontTall(int16_t code);
// What the start-up console holds: everything written to it since it was last cleared.
const std::string& ConsoleLog();
