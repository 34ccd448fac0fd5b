// The window toolkit: framed boxes, the message window, typewriter text and the key wait.
#pragma once

#include <cstdint>
#include <string_view>

constexpr double kTypingDelay = 1.0;

void DrawFramedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void TypeDelay(double count);
void TypeText(std::string_view text, int16_t y);
// Waits for a key: polls ReadKey until it returns one (the key is consumed).
void WaitForKey();
