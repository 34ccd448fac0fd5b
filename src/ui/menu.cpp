// The command menu in the top-left corner: eight items, a cursor moved by the arrow keys, and
// the action of the item under the cursor on space.
#include "ui/menu.h"

#include <string>
#include <string_view>

#include "game/game_state.h"
#include "gfx/tiles.h"
#include "platform/announce.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/timing.h"
#include "ui/dialogue.h"
#include "ui/font.h"
#include "ui/messages.h"
#include "ui/status.h"
#include "ui/title_credits.h"
#include "ui/windows.h"

namespace {

// The items in two columns of four, read down each column; the cursor is the index of one and
// stands on its item's row.
struct MenuItem {
  std::string_view label;
  int16_t x, y;     // the label's place
  int16_t cursorX;  // the cursor's column
  void (*action)();
};
constexpr int kRows = 4;
constexpr int kColumns = 2;
constexpr MenuItem kItems[kRows * kColumns] = {
    {"Talk", 19, 8, 8, TalkTo},
    {"Status", 19, 16, 8, StatusScreen},
    {"Equip", 19, 24, 8, [] { MessageScreen(Message::Equip); }},
    {"Door", 19, 32, 8, [] { MessageScreen(Message::Door); }},
    {"Spell", 75, 8, 66, [] { MessageScreen(Message::Spell); }},
    {"Item", 75, 16, 66, [] { MessageScreen(Message::Item); }},
    {"Search", 75, 24, 66, [] { MessageScreen(Message::Search); }},
    {"Quit", 75, 32, 66, CreditsScreen},
};

// The eight items in the order they are drawn, as one line.
std::string ItemList() {
  std::string list;
  for (const MenuItem& item : kItems) list += (list.empty() ? "" : ", ") + std::string(item.label);
  return list;
}

// The item the cursor is drawn on, read from CursorX and CursorY as DrawCursor reads them.
void AnnounceItemUnderCursor() {
  for (const MenuItem& item : kItems) {
    if (item.cursorX == CursorX && item.y == CursorY) return AnnounceCursor(item.label);
  }
}

void DrawCursor() { PutImage(CursorX, CursorY, Picture("point.mdt")); }

// The window background under the cursor; a picture larger than 9x9 would leave traces.
void EraseCursor() { FillBox(CursorX, CursorY, CursorX + 8, CursorY + 8, 1); }

// The cursor on item `at`, kept in CursorX and CursorY as the game state has it.
void PlaceCursor(int at) {
  CursorX = kItems[at].cursorX;
  CursorY = kItems[at].y;
}

void MoveCursor(int& at, int to) {
  EraseCursor();
  at = to;
  PlaceCursor(at);
  DrawCursor();
  AnnounceItemUnderCursor();
}

// The item an arrow key moves to from `at`; `at` itself at the menu's edges.
int ItemTowards(int at, const std::string& key) {
  const int row = at % kRows, column = at / kRows;
  if (key == kUpKey && row > 0) return at - 1;
  if (key == kDownKey && row < kRows - 1) return at + 1;
  if (key == kLeftKey && column > 0) return at - kRows;
  if (key == kRightKey && column < kColumns - 1) return at + kRows;
  return at;
}

}  // namespace

void DrawCommandMenu() {
  DrawFramedBox(0, 0, 115, 45);
  for (const MenuItem& item : kItems) DrawText(item.label, 15, item.x, item.y, 1);
  DrawCursor();
}

void CommandMenu() {
  int at = 0;
  PlaceCursor(at);
  Announce(ItemList());
  DrawCommandMenu();
  AnnounceItemUnderCursor();
  for (;;) {
    const std::string key = ReadKey();
    if (const int to = ItemTowards(at, key); to != at) {
      MoveCursor(at, to);
    } else if (key == kSpaceKey) {
      kItems[at].action();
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
