// The magic shop: a typed greeting, the Inform / Save / Exit menu with its pointer, and the
// experience message behind "Inform".
#include "ui/shop.h"

#include <string>

#include "game/game_state.h"
#include "gfx/tiles.h"
#include "platform/announce.h"
#include "platform/error_line.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/font.h"
#include "ui/messages.h"
#include "ui/status.h"
#include "ui/windows.h"

namespace {

constexpr int16_t kInformY = 95;
constexpr int16_t kSaveY = 105;
constexpr int16_t kExitY = 115;
constexpr int16_t kPointerX = 230;

// The shop keeps its pointer in the menu cursor variables with the roles exchanged:
// CursorY holds its x, CursorX its y.
void DrawPointer() { PutImage(CursorY, CursorX, Picture("point.mdt")); }
void ErasePointer() { FillBox(CursorY, CursorX, CursorY + 8, CursorX + 8, 1); }

// The shop's three choices, each at its pointer row.
struct ShopItem {
  std::string_view label;
  int16_t y;
};
constexpr ShopItem kShopItems[] = {{"Inform", kInformY}, {"Save", kSaveY}, {"Exit", kExitY}};

void AnnounceItemUnderPointer() {
  for (const ShopItem& item : kShopItems) {
    if (item.y == CursorX) return AnnounceCursor(item.label);
  }
}

void MovePointer(int16_t dy) {
  ErasePointer();
  CursorX = static_cast<int16_t>(CursorX + dy);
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
  for (const ShopItem& item : kShopItems) DrawText(item.label, 15, 239, item.y, 1);
  Announce("Inform, Save, Exit");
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
  CursorY = kPointerX;
  CursorX = kInformY;
  DrawShop();
  for (;;) {
    const std::string key = ReadKey();
    if (key == kUpKey) {
      if (CursorX != kInformY) MovePointer(-10);
    } else if (key == kDownKey) {
      if (CursorX != kExitY) MovePointer(10);
    } else if (key == kSpaceKey) {
      if (CursorX == kInformY) {
        ExperienceMessage();
      } else if (CursorX == kSaveY) {
        MessageScreen(Message::Save);
      } else if (CursorX == kExitY) {
        // The windows stay on the screen until the caller redraws the view.
        RedrawMenu = true;
        KeyHandled = true;
        return;
      }
    }
    if (RedrawMenu) DrawShop();
  }
}
