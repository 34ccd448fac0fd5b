// fontdata.dat and diag.dat as the game loads them: every glyph cell 0 or 1 with the letters
// kept apart, and talks whose rows fit the message window and can all be drawn.
#include <string>
#include <vector>

#include "data_fixture.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/read_field.h"
#include "ui/dialogue.h"
#include "ui/font.h"

namespace {

// Codes, rows and columns count from 1 here, and the table is the one LoadFont fills, so a test
// must load the font before asking.
bool HasInk(int code) {
  for (int row = 1; row <= 8; ++row)
    for (int column = 1; column <= 6; ++column)
      if (FontGlyphs(code, row, column) == 1) return true;
  return false;
}

// The rows of a talk up to its '@', each with the marker that ends it.
struct TalkRow {
  std::string text;
  char marker;
};
// A row is stored only when its marker arrives, so "AB*CD&@" gives {"AB", '*'} and {"CD", '&'},
// while text still pending at '@' yields no row.
std::vector<TalkRow> Rows(const std::string& talk) {
  std::vector<TalkRow> rows;
  std::string pending;
  for (char c : talk) {
    if (c == '@') break;
    if (c == '*' || c == '&') {
      rows.push_back({pending, c});
      pending.clear();
    } else {
      pending += c;
    }
  }
  return rows;
}

}  // namespace

TEST_F(DataTest, FontCellsAreInkOrBlankAndLettersKeepTheirSpacing) {
  ASSERT_TRUE(Loads("fontdata.dat", [] { LoadFont(); }));
  for (int code = 1; code <= 126; ++code)
    for (int row = 1; row <= 8; ++row)
      for (int column = 1; column <= 6; ++column) {
        int16_t cell = FontGlyphs(code, row, column);
        ASSERT_TRUE(cell == 0 || cell == 1)
            << "code " << code << " row " << row << " column " << column;
      }
  // Starts at 33 because the space, 32, is allowed to draw nothing; codes 1 to 32 are held only to
  // the 0-or-1 rule above.
  for (int code = 33; code <= 126; ++code) {
    EXPECT_TRUE(HasInk(code)) << "printable code " << code << " draws nothing";
    for (int row = 1; row <= 8; ++row)
      EXPECT_EQ(FontGlyphs(code, row, 6), 0) << "code " << code << " inks its spacing column";
  }
}

TEST_F(DataTest, FontFileHoldsExactlyTheGlyphFields) {
  OpenInput("fontdata.dat", 1);
  int16_t value = 0;
  // 126 codes of 8 rows by 6 columns make 6048 fields, so one more read has to run off the end of
  // the file. TearDown closes the file left open here.
  for (int field = 0; field < 6048; ++field) ReadField(1, value);
  EXPECT_THROW(ReadField(1, value), ProgramExit) << "fields after the 6048th";
}

TEST_F(DataTest, TalksFitTheWindowAndEndProperly) {
  ASSERT_TRUE(Loads("diag.dat", [] { LoadDialogue(); }));
  // HasInk below reads the glyph table, so the font is needed as well as the talks.
  ASSERT_TRUE(Loads("fontdata.dat", [] { LoadFont(); }));
  bool pageTurns = false, goesStraightOn = false;
  for (int entry : {1, 2}) {
    const std::string& talk = DialogueLines[entry];
    SCOPED_TRACE("talk " + std::to_string(entry));
    ASSERT_FALSE(talk.empty());
    EXPECT_EQ(talk.back(), '@');
    // With the check above, this leaves exactly one '@', in last place.
    EXPECT_EQ(talk.find('@'), talk.size() - 1) << "a talk ends at its first '@'";
    std::vector<TalkRow> rows = Rows(talk);
    // A page is four rows, so a fifth row forces a page turn. Both flags gather over the two talks
    // and are judged after the loop.
    pageTurns = pageTurns || rows.size() > 4;
    for (const TalkRow& row : rows) {
      EXPECT_LE(row.text.size(), 52u) << row.text;
      goesStraightOn = goesStraightOn || row.marker == '&';
      // The range test comes before HasInk, so the glyph table is asked only for codes 33 to 126.
      for (unsigned char c : row.text)
        EXPECT_TRUE(c == ' ' || (c >= 33 && c <= 126 && HasInk(c)))
            << "'" << c << "' cannot be drawn, in: " << row.text;
    }
    // The '?' stands in when there are no rows, since back() on an empty vector is undefined; it
    // also makes the check fail.
    EXPECT_EQ(rows.empty() ? '?' : rows.back().marker, '*') << "the last row waits for a key";
  }
  EXPECT_TRUE(pageTurns) << "no talk is longer than one page";
  EXPECT_TRUE(goesStraightOn) << "no row goes straight on with '&'";
}
