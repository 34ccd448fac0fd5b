// The magic shop: a typed greeting, the Inform / Save / Exit menu with its pointer, and the
// experience message behind "Inform".
#include "ui/shop.h"

#include <iterator>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "gfx/tiles.h"
#include "platform/announce.h"
#include "platform/display.h"
#include "platform/error_line.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "ui/font.h"
#include "ui/messages.h"
#include "ui/status.h"
#include "ui/windows.h"

namespace {

// Closing the shop: the windows stay on the screen until the caller redraws the view.
bool LeaveShop() {
  RedrawMenu = true;
  KeyHandled = true;
  return true;
}

// The shop's items, one below the other; the pointer is the index of one, drawn 9 pixels left
// of its label. An action gives true when the shop closes.
struct ShopItem {
  std::string_view label;
  int16_t y;  // the label's and the pointer's row
  bool (*action)();
};
constexpr int16_t kLabelX = 239;
constexpr int16_t kPointerX = 230;
constexpr ShopItem kItems[] = {
    {"Inform", 95,
     [] {
       ExperienceMessage();
       return false;
     }},
    {"Save", 105,
     [] {
       MessageScreen(Message::Save);
       return false;
     }},
    {"Exit", 115, LeaveShop},
};
constexpr int kLastItem = static_cast<int>(std::size(kItems)) - 1;

// The shop keeps its pointer in the menu cursor variables with the roles exchanged (see
// docs/FAITHFUL.md): CursorY holds its x, CursorX its y.
void DrawPointer() { PutImage(CursorY, CursorX, Picture("point.mdt")); }
void ErasePointer() { FillBox(CursorY, CursorX, CursorY + 8, CursorX + 8, 1); }

// The item whose row the pointer is on.
void AnnounceItemUnderPointer() {
  for (const ShopItem& item : kItems) {
    if (item.y == CursorX) return AnnounceCursor(item.label);
  }
}

void PlacePointer(int at) {
  CursorY = kPointerX;
  CursorX = kItems[at].y;
}

void MovePointer(int& at, int to) {
  ErasePointer();
  at = to;
  PlacePointer(at);
  DrawPointer();
  AnnounceItemUnderPointer();
}

// Announces the line `text` whole, then types it along the message row `y`.
void SayAndType(std::string_view text, int16_t y) {
  Announce(text);
  TypeText(text, y);
}

void DrawShop() {
  RedrawMenu = false;
  DrawMessageWindow();
  SayAndType("Welcome to the Magic Shop.", kMessageFirstRowY);
  SayAndType("What can I do for you?", kMessageSecondRowY);
  DrawFramedBox(225, 90, 280, 127);
  std::string items;
  for (const ShopItem& item : kItems) {
    DrawText(item.label, 15, kLabelX, item.y, 1);
    items += (items.empty() ? "" : ", ") + std::string(item.label);
  }
  Announce(items);
  DrawPointer();
  AnnounceItemUnderPointer();
}

// Game arithmetic is 16-bit: a result that does not fit stops the program with "Overflow".
int16_t Checked(int32_t value) {
  if (value < INT16_MIN || value > INT16_MAX) {
    FailWith(6, "the result " + std::to_string(value) + " is outside -32768 to 32767");
  }
  return static_cast<int16_t>(value);
}

}  // namespace

void ExperienceMessage() {
  const int16_t need = Checked(int32_t{NextLevelExperience} - Experience);
  const int16_t next = Checked(int32_t{Level} + 1);
  const std::string first = "Brek, You need" + NumberText(need) + " More experance points to reach";
  const std::string second = "Level" + NumberText(next) + ".";
  DrawMessageWindow();
  SayAndType(first, kMessageFirstRowY);
  SayAndType(second, kMessageSecondRowY);
  WaitForKey();
  // The window stays; the shop draws itself over it.
  RedrawMenu = true;
}

void MagicShop() {
  int at = 0;
  PlacePointer(at);
  DrawShop();
  for (;;) {
    const std::string key = ReadKey();
    if (key == kUpKey) {
      if (at > 0) MovePointer(at, at - 1);
    } else if (key == kDownKey) {
      if (at < kLastItem) MovePointer(at, at + 1);
    } else if (key == kSpaceKey) {
      if (kItems[at].action()) return;
    }
    if (RedrawMenu) DrawShop();
  }
}
