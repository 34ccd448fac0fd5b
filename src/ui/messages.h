// The fixed message screens in the message window, and the no-one message of a talk.
#pragma once

enum class Message { Door, Equip, Spell, Item, Search, Save };
// Shows one of the fixed messages in the message window and waits for its keys.
void MessageScreen(Message message);
// Types "There is no one to talk to there." into the already drawn window and waits for a key.
void NoOneMessage();
