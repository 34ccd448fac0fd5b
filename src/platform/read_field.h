// Reading the fields of a sequential text file opened with OpenInput (files.h): comma- or
// line-separated numbers and strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads the next field as a 16-bit integer number.
void ReadField(int16_t channel, int16_t& value);
// Reads the next field as a string.
void ReadField(int16_t channel, std::string& value);

// Converts the text of one number field as ReadField does (FatalError(6) when out of range).
int16_t ConvertNumberField(std::string_view text);
