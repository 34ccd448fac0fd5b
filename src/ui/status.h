// The hero's status window and the number text every number of the interface is written in.
#pragma once

#include <cstdint>
#include <string>

// A 16-bit number as the interface writes it: a blank or a minus sign, then the digits.
std::string NumberText(int16_t value);
void StatusScreen();
