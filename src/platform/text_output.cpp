// Text in the display's built-in character shapes: a 40x25 grid of 8x8 cells in the graphics
// mode, 80x25 of 8x14 in the message mode, and 80 columns of plain text on the start-up console.
#include "platform/text_output.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/error_line.h"
#include "platform/host.h"
#include "platform/rom_font_data.h"
#include "platform/runtime_internal.h"

namespace {

constexpr int kTextRows = 25;

int cursorRow = 1;
int cursorColumn = 1;
int16_t textColour = 7;
std::string consoleLog;

int Columns() { return ActiveMode() == DisplayMode::Graphics ? 40 : 80; }

// The whole picture moves up one text row and the freed bottom row becomes colour 0.
template <typename Page>
void ScrollPage(Page& page, int width, int rowPixels) {
  const size_t moved = page.size() - static_cast<size_t>(width) * rowPixels;
  std::memmove(page.data(), page.data() + page.size() - moved, moved);
  std::fill(page.begin() + moved, page.end(), 0);
}

void ScrollTextUp() {
  if (ActiveMode() == DisplayMode::Graphics) ScrollPage(Screen, kFrameWidth, 8);
  if (ActiveMode() == DisplayMode::Message) ScrollPage(MessageModeScreen, kMessageWidth, 14);
}

// Column 1 of the next row, the grid scrolling when the cursor is on the last row. `out`
// collects what the console is sent.
void NextRow(std::string& out) {
  cursorColumn = 1;
  if (ActiveMode() == DisplayMode::Console) out += '\n';
  if (cursorRow < kTextRows) {
    ++cursorRow;
  } else {
    ScrollTextUp();
  }
}

template <typename Page, size_t N>
void DrawCell(Page& page, int width, const std::array<uint8_t, N>& shape, uint8_t ink) {
  const int left = (cursorColumn - 1) * 8;
  const int top = (cursorRow - 1) * static_cast<int>(N);
  for (size_t r = 0; r < N; ++r) {
    uint8_t* row = page.data() + (top + r) * width + left;
    for (int c = 0; c < 8; ++c) row[c] = (shape[r] & (0x80 >> c)) ? ink : 0;
  }
}

void WriteCharacter(char ch, std::string& out) {
  const auto code = static_cast<int16_t>(static_cast<unsigned char>(ch));
  switch (ActiveMode()) {
    case DisplayMode::Graphics:
      DrawCell(Screen, kFrameWidth, RomFont(code), static_cast<uint8_t>(textColour));
      break;
    case DisplayMode::Message:
      DrawCell(MessageModeScreen, kMessageWidth, RomFontTall(code),
               static_cast<uint8_t>(textColour & 15));
      break;
    case DisplayMode::Console: out += ch; break;
  }
  if (++cursorColumn > Columns()) NextRow(out);
}

}  // namespace

void PrintText(std::string_view text, bool lineEnd) {
  std::string out;
  const int columnsLeft = Columns() - cursorColumn + 1;
  if (static_cast<int>(text.size()) > columnsLeft && cursorColumn != 1) NextRow(out);
  for (char ch : text) WriteCharacter(ch, out);
  if (lineEnd) NextRow(out);
  if (!out.empty()) {
    consoleLog += out;
    CurrentHost().WriteConsole(out);
  }
}

void SetTextColour(int16_t colour) {
  const int16_t highest = ActiveMode() == DisplayMode::Graphics ? 255 : 15;
  if (colour < 0 || colour > highest) {
    FailWith(5,
             "text colour " + std::to_string(colour) + " is not 0 to " + std::to_string(highest));
  }
  textColour = colour;
}

int16_t TextRow() { return static_cast<int16_t>(cursorRow); }
int16_t TextColumn() { return static_cast<int16_t>(cursorColumn); }

const std::array<uint8_t, 8>& RomFont(int16_t code) {
  static const std::array<uint8_t, 8> blank{};
  return code >= 0 && code < 128 ? kRomFont8x8[code] : blank;
}

const std::array<uint8_t, 14>& RomFontTall(int16_t code) {
  static const std::array<uint8_t, 14> blank{};
  return code >= 0 && code < 128 ? kRomFont8x14[code] : blank;
}

const std::string& ConsoleLog() { return consoleLog; }

void HomeTextCursor() {
  cursorRow = 1;
  cursorColumn = 1;
}

void ClearConsole() {
  consoleLog.clear();
  CurrentHost().ClearConsole();
}

void SetDefaultTextColour(DisplayMode mode) { textColour = mode == DisplayMode::Graphics ? 15 : 7; }

void ResetTextOutput() {
  HomeTextCursor();
  textColour = 7;
  consoleLog.clear();
}
