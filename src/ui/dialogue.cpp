// Dialogue: diag.dat's two talks, and TalkTo, which types the talk of the character in front of
// the hero row by row and page by page, steered by the markers in the text.
#include "ui/dialogue.h"

#include <string>

#include "game/game_state.h"
#include "game/movement.h"
#include "game/view.h"
#include "platform/files.h"
#include "platform/read_field.h"
#include "platform/runtime.h"
#include "ui/messages.h"
#include "ui/shop.h"
#include "ui/windows.h"

namespace {

constexpr int16_t kFirstTalkCode = 1000;
constexpr int16_t kLastTalkCode = 1100;
constexpr int16_t kShopCode = 2000;
constexpr int16_t kFirstRowY = kMessageFirstRowY;
constexpr int16_t kPastLastRowY = 185;  // four rows a page: 145, 155, 165, 175

void EndTalk() {
  DrawView();
  RedrawMenu = true;
}

void NoOneThere() {
  DrawMessageWindow();
  NoOneMessage();
  EndTalk();
}

// Types the talk. "*" ends a row and waits for a key, "&" ends a row and goes straight on,
// "@" ends the talk and drops what was collected since the last row marker. A text that runs
// out without an "@" ends the same way, so a talk can never hang or read past its end.
void SpeakTalk(const std::string& text) {
  size_t position = 0;
  int16_t row = kFirstRowY;
  bool noWait = false;
  std::string pending;
  DrawMessageWindow();
  for (;;) {
    bool rowEnded = false;
    while (position < text.size() && !rowEnded) {
      const char character = text[position++];
      if (character == '@') return EndTalk();
      if (character == '*' || character == '&') {
        rowEnded = true;
        noWait = character == '&';
      } else {
        pending += character;
      }
    }
    if (!rowEnded) return EndTalk();
    if (row == kPastLastRowY) {
      row = kFirstRowY;
      DrawMessageWindow();  // a new page
    }
    TypeText(pending, row);
    pending.clear();
    row = static_cast<int16_t>(row + 10);
    if (!noWait) WaitForKey();
    noWait = false;
  }
}

}  // namespace

void LoadDialogue() {
  OpenInput("diag.dat", 1);
  ReadField(1, DialogueLines[1]);
  ReadField(1, DialogueLines[2]);
  CloseFile(1);
}

void TalkTo() {
  UpdateFrontTile();
  const int16_t code = FrontTile;
  if (code == kShopCode) {
    MagicShop();
    // The shop left its pointer in the menu cursor variables; the menu's cursor goes back to
    // "Talk" instead of being drawn below the screen, and the talk ends there.
    CursorX = 8;
    CursorY = 8;
    return EndTalk();
  }
  // 999 and codes above 1100 select no entry: no one to talk to, as below 999.
  if (code < kFirstTalkCode || code > kLastTalkCode) return NoOneThere();
  SpeakTalk(DialogueLines[code - kFirstTalkCode]);
}
