// Fast routines over a Frame (the BackBuffer or the Screen) and the display palette.
#pragma once

#include <cstdint>
#include <span>

#include "platform/display_types.h"

// Draws an Image with colour 0 see-through, clipped to the frame; bytes past the end of `image`
// read as 0, so a picture whose size fields overstate it stops where its data stop.
void PutTransparent(std::span<const uint8_t> image, int16_t x, int16_t y, Frame& frame);
// The whole 64000 bytes; a copy to the Screen ends a retrace in progress, as a palette write does.
void CopyFrame(const Frame& source, Frame& destination);
// ---- The library ----
// The rest of the screen module: whole, tested routines that no game code calls (yet). They are
// kept for mods and later screens to build on; see docs/FAITHFUL.md.

// One Screen pixel in the low byte of `colour`; a pixel off the screen is dropped.
void PlotPixel(int16_t x, int16_t y, int16_t colour);
// `value` little-endian at `location`, only when both bytes lie inside `memory`.
void StoreWord(std::span<uint8_t> memory, int32_t location, int16_t value);
// Moves the Screen n rows down and fills the n rows opened at the top with `pattern` (low byte on
// even columns, high byte on odd ones); n outside 1..199 does nothing.
void ScrollScreenDown(int16_t n, int16_t pattern);
// As ScrollScreenDown, upwards, filling the n rows opened at the bottom.
void ScrollScreenUp(int16_t n, int16_t pattern);
// x1..x2 in either order, both included, clipped to the frame; the low byte of `colour` counts.
void HorizontalLine(Frame& frame, int16_t x1, int16_t x2, int16_t y, int16_t colour);
// y1..y2 in either order, both included, clipped to the frame; the low byte of `colour` counts.
void VerticalLine(Frame& frame, int16_t x, int16_t y1, int16_t y2, int16_t colour);
// Every pixel 0.
void ClearFrame(Frame& frame);
// Three one-pixel rings: the outer c1 top and left, c3 bottom and right; the inner the other way
// round; the middle c2, drawn last. Each pixel is clipped on its own.
void BevelBox(Frame& frame, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c1, int16_t c2,
              int16_t c3);
// Draws an Image scaled by xscale / 64 and yscale / 64, colour 0 see-through; only the low byte
// of the scales and of each pixel's column and row counts.
void PutScaled(std::span<const uint8_t> image, int16_t x, int16_t y, int16_t xscale, int16_t yscale,
               Frame& frame);
// Stores the rectangle as an Image in `image` (which must hold 4 + w * h bytes; what does not
// fit is not stored).
void GetImage(const Frame& frame, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              std::span<uint8_t> image);
// Switches to the graphics mode even when it is active: every pixel 0 and the default palette;
// the text cursor and colour are kept.
void SetGraphicsMode();
// The start-up console, cleared.
void SetTextMode();
