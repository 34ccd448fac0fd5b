// The command menu in the top-left corner: eight items, a cursor moved by the arrow keys, and
// the action of the item under the cursor on space.
#include "ui/menu.h"

#include <string>
#include <string_view>

#include "game/game_state.h"
#include "gfx/tiles.h"
#include "platform/announce.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/dialogue.h"
#include "ui/font.h"
#include "ui/messages.h"
#include "ui/status.h"
#include "ui/title_credits.h"
#include "ui/windows.h"

namespace {

struct MenuItem {
  std::string_view label;
  int16_t x, y;     // where the label is drawn
  int16_t cursorX;  // the cursor cell that chooses it is (cursorX, y)
};
constexpr MenuItem kItems[] = {
    {"Talk", 19, 8, 8},   {"Status", 19, 16, 8}, {"Equip", 19, 24, 8},   {"Door", 19, 32, 8},
    {"Spell", 75, 8, 66}, {"Item", 75, 16, 66},  {"Search", 75, 24, 66}, {"Quit", 75, 32, 66},
};

// The eight items in the order they are drawn, as one line.
std::string ItemList() {
  std::string list;
  for (const MenuItem& item : kItems) list += (list.empty() ? "" : ", ") + std::string(item.label);
  return list;
}

void AnnounceItemUnderCursor() {
  for (const MenuItem& item : kItems) {
    if (item.cursorX == CursorX && item.y == CursorY) return AnnounceCursor(item.label);
  }
}

void DrawCursor() { PutImage(CursorX, CursorY, Picture("point.mdt")); }

// The window background under the cursor; a picture larger than 9x9 would leave traces.
void EraseCursor() { FillBox(CursorX, CursorY, CursorX + 8, CursorY + 8, 1); }

void MoveCursor(int16_t dx, int16_t dy) {
  EraseCursor();
  CursorX = static_cast<int16_t>(CursorX + dx);
  CursorY = static_cast<int16_t>(CursorY + dy);
  DrawCursor();
  AnnounceItemUnderCursor();
}

void ChooseItem() {
  if (CursorX == 8) {
    switch (CursorY) {
      case 8: TalkTo(); break;
      case 16: StatusScreen(); break;
      case 24: MessageScreen(Message::Equip); break;
      case 32: MessageScreen(Message::Door); break;
      default: break;
    }
  } else if (CursorX == 66) {
    switch (CursorY) {
      case 8: MessageScreen(Message::Spell); break;
      case 16: MessageScreen(Message::Item); break;
      case 24: MessageScreen(Message::Search); break;
      case 32: CreditsScreen();
      default: break;
    }
  }
}

}  // namespace

void DrawCommandMenu() {
  DrawFramedBox(0, 0, 115, 45);
  for (const MenuItem& item : kItems) DrawText(item.label, 15, item.x, item.y, 1);
  DrawCursor();
}

void CommandMenu() {
  CursorX = 8;
  CursorY = 8;
  Announce(ItemList());
  DrawCommandMenu();
  AnnounceItemUnderCursor();
  for (;;) {
    const std::string key = ReadKey();
    if (key == kUpKey) {
      if (CursorY != 8) MoveCursor(0, -8);
    } else if (key == kDownKey) {
      if (CursorY != 32) MoveCursor(0, 8);
    } else if (key == kLeftKey) {
      if (CursorX != 8) MoveCursor(-58, 0);
    } else if (key == kRightKey) {
      if (CursorX != 66) MoveCursor(58, 0);
    } else if (key == kSpaceKey) {
      ChooseItem();
    } else if (key == kEscapeKey) {
      return;
    }
    if (RedrawMenu) {
      // A window closed over a fresh view: the menu comes back on top, cursor where it was.
      RedrawMenu = false;
      WaitRetrace();
      DrawCommandMenu();
      AnnounceItemUnderCursor();
    }
  }
}
