// The window toolkit: framed boxes, the message window, typewriter text and the key wait.
#pragma once

#include <cstdint>
#include <string_view>

constexpr double kTypingDelay = 1.0;

void DrawFramedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The message window across the bottom of the screen, framed from (0, 140) to (320, 190); its
// right edge lies one pixel beyond the screen, so the frame shows there only in its inner two
// colours.
void DrawMessageWindow();
// The DrawText / TypeText rows of the message window's first and second lines.
constexpr int16_t kMessageFirstRowY = 145;
constexpr int16_t kMessageSecondRowY = 155;
void TypeDelay(double count);
void TypeText(std::string_view text, int16_t y);
// Waits for a key: polls ReadKey until it returns one (the key is consumed).
void WaitForKey();
