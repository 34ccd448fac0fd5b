// The title page shown at start-up and the credits page that ends the game.
#include "ui/title_credits.h"

#include <string_view>

#include "platform/announce.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/program_end.h"
#include "ui/font.h"
#include "ui/windows.h"

namespace {

struct PageLine {
  std::string_view text;
  // An x of 999 makes DrawText centre the line, and y is rounded down to a multiple of scale.
  int16_t colour, x, y, scale;
};

constexpr PageLine kTitleLines[] = {
    {"Welcome To Glimmerbrand--Build 3.0!", 14, 999, 10, 1},
    {"By Nimbleweft (A.K.A Tamsin Greywater)", 14, 999, 20, 1},
    {"  This is Build 3.0 of Glimmerbrand. I added Pixel  ", 15, 1, 50, 1},
    {"scrolling. There is no Midi music in this version ", 15, 1, 60, 1},
    {"it will be back in the next build. The GUI is still", 15, 1, 70, 1},
    {"not finished but I am working on it. Enjoy!", 15, 1, 80, 1},
    {"Press any key to start.", 14, 999, 160, 1},
};

// The last line is centred at scale 2: its 14 characters give a left edge of 160 - 14 * 2 * 3 =
// 76, and at 12 pixels each they end before 244.
constexpr PageLine kCreditsLines[] = {
    {"Thanks for Playing Glimmerbrand!", 14, 999, 10, 1},
    {"Special Thanks:", 12, 1, 60, 1},
    {"Orrin Vale: for drawing the castle and towns", 15, 1, 70, 1},
    {"Mira Stoke: for playing each build to the end", 14, 1, 80, 1},
    {"Pell Danner: for the font and its checker", 15, 1, 90, 1},
    {"Juno Harte: for the maps of Gwendor", 14, 1, 100, 1},
    {"Cass Whitby: for the words of the king", 15, 1, 110, 1},
    {"Rook, Fen, Tally, Ada, Bram and", 14, 1, 120, 1},
    {"Wren: for the bug reports and the good ideas", 14, 1, 130, 1},
    {"Press any key.", 12, 999, 170, 2},
};

// N is deduced from the table, so lines can be added to either page without keeping a count.
template <size_t N>
void ShowPage(const PageLine (&lines)[N]) {
  ClearScreen();
  // The graphics mode is already active, so this keeps the palette in force.
  SetScreenMode(DisplayMode::Graphics);
  for (const PageLine& line : lines) {
    DrawText(line.text, line.colour, line.x, line.y, line.scale);
    Announce(line.text);
  }
  WaitForKey();
}

}  // namespace

// LoadFont has to run first: with FontGlyphs still all zero, DrawText puts no pixels on the
// screen.
void TitleScreen() { ShowPage(kTitleLines); }

// The Quit item calls this straight from the menu loop, which never resumes because EndProgram
// does not return.
void CreditsScreen() {
  ShowPage(kCreditsLines);
  EndProgram();
}
