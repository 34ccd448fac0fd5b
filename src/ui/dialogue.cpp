// Dialogue: diag.dat's two talks, and TalkTo, which types the talk of the character in front of
// the hero row by row and page by page, steered by the markers in the text.
#include "ui/dialogue.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/movement.h"
#include "game/view.h"
#include "platform/announce.h"
#include "platform/files.h"
#include "platform/read_field.h"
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

// A talk's rows up to its end: "*" ends a row and waits for a key, "&" ends a row and goes
// straight on, "@" ends the talk and drops what was collected since the last row marker. A text
// that runs out without an "@" ends the same way, so a talk can never hang or read past its end.
struct TalkRow {
  std::string text;
  bool waits;
};
std::vector<TalkRow> RowsOf(const std::string& text) {
  std::vector<TalkRow> rows;
  std::string pending;
  for (const char character : text) {
    if (character == '@') break;
    if (character == '*' || character == '&') {
      rows.push_back({std::move(pending), character == '*'});
      pending.clear();
    } else {
      pending += character;
    }
  }
  return rows;
}

// Who speaks entry `entry` of the talks, as a listener is told; the data names no one.
std::string_view SpeakerOf(int entry) {
  switch (entry) {
    case 1: return "King";
    case 2: return "Advisor";
    default: return "";
  }
}

// What the player reads from row `first` until the talk next waits for a key, in one line, with
// the speaker before it; empty for rows with nothing to read.
std::string TextUntilWait(const std::vector<TalkRow>& rows, size_t first, std::string_view who) {
  std::string text;
  for (size_t i = first; i < rows.size(); ++i) {
    if (!rows[i].text.empty()) text += (text.empty() ? "" : " ") + rows[i].text;
    if (rows[i].waits) break;
  }
  return who.empty() || text.empty() ? text : std::string(who) + ": " + text;
}

// Types the talk row by row, four rows a page, waiting for a key after each "*" row; the rows
// up to each wait are announced together as their typing starts.
void SpeakTalk(const std::string& text, std::string_view who) {
  const std::vector<TalkRow> rows = RowsOf(text);
  int16_t row = kFirstRowY;
  DrawMessageWindow();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i - 1].waits) Announce(TextUntilWait(rows, i, who));
    if (row == kPastLastRowY) {
      row = kFirstRowY;
      DrawMessageWindow();  // a new page
    }
    TypeText(rows[i].text, row);
    row = static_cast<int16_t>(row + 10);
    if (rows[i].waits) WaitForKey();
  }
  EndTalk();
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
  SpeakTalk(DialogueLines[code - kFirstTalkCode], SpeakerOf(code - kFirstTalkCode));
}
