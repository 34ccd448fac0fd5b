// Reading the dialogue source: rows joined into one field a talk, every row checked.
#include "sources/dialogue_source.h"

#include "kit/source_text.h"
#include "kit/tool_error.h"

namespace {

// Turns the dialogue source into one string per talk, and those strings into the text of the
// game's file. ReadDialogueSource opens a TalkBuilder at each section line and hands the lines
// below it to AddRow, which checks a row and appends it. Sections must come in the order of
// kSections, and a talk needs its '@' line before the next section or the end of the file.
// DialogueFileText leans on these checks, since it quotes a talk without escaping anything inside
// it.
const char* const kSections[] = {"[king]", "[advisor]"};

struct TalkBuilder {
  std::string text;
  bool ended = false;  // the '@' line has been read
  int rows = 0;
};

void AddRow(TalkBuilder& talk, const std::string& path, const SourceLine& line) {
  // Only trailing blanks are dropped. Leading ones belong to the row, so an indented " @" is not
  // the closing line and fails the marker test.
  std::string row = line.text;
  while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) {
    row.pop_back();
  }
  auto fail = [&](const std::string& what) { SourceError(path, line.number, what); };
  if (talk.ended) {
    fail("text after the talk's closing '@'");
  }
  if (row == "@") {
    talk.text += '@';
    talk.ended = true;
    return;
  }
  // The caller skips blank lines, so the row has a last character. "Hello*" splits into marker '*'
  // and 5 shown characters; the marker does not count towards the width.
  char marker = row.back();
  if (marker != '*' && marker != '&') {
    fail(
        "a row ends with '*' (wait for a key) or '&' (go straight on); a talk ends with a line "
        "holding only '@'");
  }
  std::string shown = row.substr(0, row.size() - 1);
  if (shown.size() > kMaxTalkRow) {
    fail("row is " + std::to_string(shown.size()) + " characters; the window shows at most 52");
  }
  for (char c : shown) {
    if (c == '"') {
      fail("a talk cannot hold '\"' (it would end the quoted field)");
    }
    if (c == '*' || c == '&' || c == '@') {
      fail(std::string("marker '") + c + "' inside a row");
    }
    // Where char is signed, bytes above 127 are negative and the first test catches them; where it
    // is unsigned, the second does.
    if (c < 32 || c > 126) {
      fail("only printable ASCII characters can be typed");
    }
  }
  if (talk.text.empty() && !shown.empty() && shown[0] == ' ') {
    fail("the first row of a talk cannot start with a blank (the reader skips it)");
  }
  talk.text += shown + marker;
  ++talk.rows;
}

}  // namespace

std::vector<std::string> ReadDialogueSource(const std::string& path) {
  SourceFile file = ReadSourceFile(path);
  std::vector<TalkBuilder> talks;
  for (const SourceLine& line : file.lines) {
    if (IsCommentOrBlank(line.text)) {
      continue;
    }
    // Only a line of one word can be a section line: "[Bows] deeply*" has two words and goes on to
    // AddRow as a row.
    std::string trimmed = SplitWords(line.text).size() == 1 ? SplitWords(line.text)[0] : "";
    if (!trimmed.empty() && trimmed.front() == '[') {
      // talks.size() is the index of the section expected next. Testing it first keeps a third
      // section line from reading past the end of kSections.
      if (talks.size() == std::size(kSections) || trimmed != kSections[talks.size()]) {
        SourceError(path, line.number,
                    "expected the sections [king] and then [advisor], found " + trimmed);
      }
      if (!talks.empty() && !talks.back().ended) {
        SourceError(path, line.number, "the talk before this section has no closing '@' line");
      }
      talks.emplace_back();
      continue;
    }
    if (talks.empty()) {
      SourceError(path, line.number, "text before the [king] section");
    }
    AddRow(talks.back(), path, line);
  }
  if (talks.size() != std::size(kSections)) {
    SourceError(path, 0, "needs the two sections [king] and [advisor]");
  }
  if (!talks.back().ended) {
    SourceError(path, 0, "the last talk has no closing '@' line");
  }
  std::vector<std::string> texts;
  for (const TalkBuilder& talk : talks) {
    texts.push_back(talk.text);
  }
  return texts;
}

std::string DialogueFileText(const std::vector<std::string>& talks) {
  std::string text;
  for (const std::string& talk : talks) {
    // "Yes, sire*@" is written in quotes, "Yes*@" without them.
    bool quote = talk.find(',') != std::string::npos;
    text += (quote ? "\"" + talk + "\"" : talk) + "\r\n";
  }
  return text;
}
