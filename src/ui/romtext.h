// Text in the display's built-in 8x8 character shapes, with a colour ramp and a drop shadow.
#pragma once

#include <cstdint>
#include <string_view>

// Draws `text` in the built-in 8x8 shapes straight into the Screen, row j of a glyph in the colour
// ramped from topColour (row 0) to bottomColour (row 7), truncated; every pixel is clipped.
void GradientText(int16_t x, int16_t y, std::string_view text, int16_t topColour,
                  int16_t bottomColour);
// As GradientText, each ink pixel drawn after its shadow one pixel right and down, in the ramp
// from shadowTop to shadowBottom; later pixels win where ink and shadow meet.
void ShadowText(int16_t x, int16_t y, std::string_view text, int16_t topColour,
                int16_t bottomColour, int16_t shadowTop, int16_t shadowBottom);
