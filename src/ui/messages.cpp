// The fixed message screens in the window across the bottom of the screen, and the no-one
// message of a talk.
#include "ui/messages.h"

#include <string_view>

#include "game/game_state.h"
#include "game/view.h"
#include "platform/announce.h"
#include "ui/font.h"
#include "ui/windows.h"

namespace {

struct MessageText {
  std::string_view first;
  std::string_view second;  // empty: the message has one line
  // When true, MessageScreen skips DrawView and leaves its window standing. Save uses this because
  // the shop opens it and then draws itself over the window.
  bool keepsView;
};

MessageText TextOf(Message message) {
  switch (message) {
    case Message::Door: return {"There is no door in that direction.", "", false};
    case Message::Equip: return {"Equip is not programmed yet :(", "", false};
    case Message::Spell: return {"You know no spells.", "", false};
    case Message::Item: return {"You aren't holding anything.", "", false};
    case Message::Search:
      return {"You search the ground around your feet.", "And find nothing of interest.", false};
    case Message::Save: return {"Save is not programmed yet :(", "", true};
  }
  // Reached only by a value outside the enumerators, which then gives an empty window and one key
  // wait.
  return {"", "", true};
}

}  // namespace

void MessageScreen(Message message) {
  const MessageText text = TextOf(message);
  DrawMessageWindow();
  DrawText(text.first, 15, 5, kMessageFirstRowY, 1);
  Announce(text.first);
  WaitForKey();
  // The second row is held back until a key, so Search takes two keys while the one-line messages
  // take one.
  if (!text.second.empty()) {
    DrawText(text.second, 15, 5, kMessageSecondRowY, 1);
    Announce(text.second);
    WaitForKey();
  }
  if (!text.keepsView) DrawView();
  // The menu or shop loop tests this after the action returns and repaints itself.
  RedrawMenu = true;
}

// Restores no view itself; in a talk, EndTalk does that afterwards.
void NoOneMessage() {
  constexpr std::string_view kText = "There is no one to talk to there.";
  Announce(kText);
  TypeText(kText, kMessageFirstRowY);
  RedrawMenu = true;
  WaitForKey();
}
