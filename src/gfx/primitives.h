// Fast routines over a Frame (the BackBuffer or the Screen) and the display palette.
#pragma once

#include <cstdint>
#include <span>

#include "platform/runtime.h"

void PutTransparent(std::span<const uint8_t> image, int16_t x, int16_t y, Frame& frame);
void CopyFrame(const Frame& source, Frame& destination);
void PlotPixel(int16_t x, int16_t y, int16_t colour);
void StoreWord(std::span<uint8_t> memory, int32_t location, int16_t value);
void ScrollScreenDown(int16_t n, int16_t pattern);
void ScrollScreenUp(int16_t n, int16_t pattern);
void HorizontalLine(Frame& frame, int16_t x1, int16_t x2, int16_t y, int16_t colour);
void VerticalLine(Frame& frame, int16_t x, int16_t y1, int16_t y2, int16_t colour);
void ClearFrame(Frame& frame);
void BevelBox(Frame& frame, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c1, int16_t c2,
              int16_t c3);
void PutScaled(std::span<const uint8_t> image, int16_t x, int16_t y, int16_t xscale, int16_t yscale,
               Frame& frame);
// Stores the rectangle as an Image in `image` (which must hold 4 + w * h bytes; what does not
// fit is not stored).
void GetImage(const Frame& frame, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              std::span<uint8_t> image);
void SetGraphicsMode();
void SetTextMode();
