// Text in the display's built-in 8x8 character shapes, with a colour ramp and a drop shadow.
#pragma once

#include <cstdint>
#include <string_view>

void GradientText(int16_t x, int16_t y, std::string_view text, int16_t topColour,
                  int16_t bottomColour);
void ShadowText(int16_t x, int16_t y, std::string_view text, int16_t topColour,
                int16_t bottomColour, int16_t shadowTop, int16_t shadowBottom);
