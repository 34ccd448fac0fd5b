// The display (display.cpp): the modes, the two pictures, and the lines, boxes and pictures drawn
// on the graphics mode's Screen.
#pragma once

#include <cstdint>
#include <span>

#include "platform/display_types.h"

// The visible picture of the graphics mode. The frame-buffer primitives write it directly.
extern Frame Screen;
// The picture of the message mode.
extern MessagePage MessageModeScreen;

void SetScreenMode(DisplayMode mode);
// Switches to the graphics mode from any mode, also when it is active: every pixel 0 and the
// default palette. Unlike SetScreenMode it leaves the text cursor and colour as they are.
void ReloadGraphicsMode();
DisplayMode ActiveMode();
void ClearScreen();
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// Copies an Image (width field, height, pixels) onto the Screen; FatalError(5) unless it lies
// wholly on the screen. Pixels past the end of `image` read as 0.
void PutImage(int16_t x, int16_t y, std::span<const uint8_t> image);
