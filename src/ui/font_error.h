// The full-screen notice for a damaged glyph in fontdata.dat.
#pragma once

#include <string_view>

// The notice for a glyph cell that is neither 0 nor 1; returns to the graphics mode (with its
// default palette) after a key.
void FontErrorScreen();
// The contact address on the font error screen.
inline constexpr std::string_view kFontContact = "fonts@glimmerbrand.example";
