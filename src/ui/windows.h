// The window toolkit: framed boxes, typewriter text, the fixed message screens.
#pragma once

#include <cstdint>
#include <string_view>

constexpr double kTypingDelay = 1.0;

void DrawFramedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void TypeDelay(double count);
void TypeText(std::string_view text, int16_t y);
// Waits for a key: polls ReadKey until it returns one (the key is consumed).
void WaitForKey();

enum class Message { Door, Equip, Spell, Item, Search, Save };
// Shows one of the fixed messages in the message window and waits for its keys.
void MessageScreen(Message message);
// Types "There is no one to talk to there." into the already drawn window and waits for a key.
void NoOneMessage();
