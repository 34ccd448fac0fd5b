// Reading one comma- or line-separated field from an input channel, as a number or a string.
// Nothing is kept that the field's value does not need: a number is converted as it is read, a
// string is measured before it is taken, so it is made once at its final size.
#include "platform/read_field.h"

#include <cstdint>
#include <new>
#include <string>

#include "platform/error_line.h"
#include "platform/file_channels.h"
#include "platform/number_field.h"

namespace {

constexpr char kNul = 0;
constexpr char kLineFeed = 10;
constexpr char kReturn = 13;
constexpr char kBlank = ' ';
constexpr char kComma = ',';
constexpr char kQuote = '"';

char Peek(const ReadCursor& in) { return in.block[in.position]; }

// Step 1 of every read: blanks (and the NULs that are always dropped) before the field.
void SkipBlanks(ReadCursor& in) {
  while (!AtEnd(in) && (Peek(in) == kBlank || Peek(in) == kNul)) ++in.position;
}

// After a field that did not end at a comma: blanks, then one comma or one carriage return with
// the line feed directly after it. Anything else starts the next field.
void FinishField(ReadCursor& in) {
  SkipBlanks(in);
  if (AtEnd(in)) return;
  if (Peek(in) == kComma) {
    ++in.position;
  } else if (Peek(in) == kReturn) {
    ++in.position;
    if (!AtEnd(in) && Peek(in) == kLineFeed) ++in.position;
  }
}

// Collects an unquoted field, handing `keep` each character of its text. A number ends at a
// comma, blank, carriage return or the end; a string only at a comma, carriage return or the
// end. A line feed stays in a number's text (and is dropped from a string's); a carriage return
// directly after a line feed is dropped instead of ending the field. NULs are dropped and do not
// separate a line feed from its return.
template <typename Keep>
void CollectUnquoted(ReadCursor& in, bool number, Keep keep) {
  bool afterLineFeed = false;
  while (!AtEnd(in)) {
    const char c = Peek(in);
    if (c == kNul) {
      ++in.position;
      continue;
    }
    if (c == kReturn && afterLineFeed) {
      ++in.position;
      afterLineFeed = false;
      continue;
    }
    if (c == kComma) {
      ++in.position;
      return;
    }
    if (c == kReturn || (number && c == kBlank)) break;
    afterLineFeed = c == kLineFeed;
    if (number || c != kLineFeed) keep(c);
    ++in.position;
  }
  FinishField(in);
}

// Collects a quoted string after its opening quote, up to the closing quote or the end.
template <typename Keep>
void CollectQuoted(ReadCursor& in, Keep keep) {
  while (!AtEnd(in) && Peek(in) != kQuote) {
    if (Peek(in) != kNul) keep(Peek(in));
    ++in.position;
  }
  if (!AtEnd(in)) ++in.position;  // the closing quote
  FinishField(in);
}

template <typename Keep>
void CollectString(ReadCursor& in, bool quoted, Keep keep) {
  if (quoted) {
    CollectQuoted(in, keep);
  } else {
    CollectUnquoted(in, false, keep);
  }
}

// An unquoted string loses its leading tabs and line feeds and its trailing blanks, in place.
void TrimUnquoted(std::string& text) {
  const size_t first = text.find_first_not_of(std::string_view("\t\n ", 3));
  const size_t last = text.find_last_not_of(kBlank);
  if (first == std::string::npos || last < first) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  text.erase(0, first);
}

// The text of the string field starting at the cursor. It is measured first on a copy of the
// cursor, so it is made once at its final size: grown as it is read, it would at times need
// twice its length.
std::string TakeString(ReadCursor& in) {
  const bool quoted = Peek(in) == kQuote;
  if (quoted) ++in.position;
  ReadCursor ahead = in;
  size_t length = 0;
  CollectString(ahead, quoted, [&length](char) { ++length; });
  std::string text;
  text.reserve(length);
  CollectString(in, quoted, [&text](char c) { text += c; });
  if (!quoted) TrimUnquoted(text);
  return text;
}

// While a field is read, an error line names the file and the line the field starts on.
class FieldPlace {
 public:
  explicit FieldPlace(InputChannel& in)
      : in_(in),
        line_(LineAt(in.cursor)),
        place_([this] { return in_.shownName + " line " + std::to_string(line_); }) {}

 private:
  const InputChannel& in_;
  int64_t line_;
  FailurePlace place_;
};

void StartField(ReadCursor& in) {
  SkipBlanks(in);
  if (AtEnd(in)) FailWith(62, "the file ends here, with fields still to read");
}

}  // namespace

void ReadField(int16_t channel, int16_t& value) {
  InputChannel& in = OpenChannel(channel);
  const FieldPlace field(in);
  StartField(in.cursor);
  NumberField number;
  CollectUnquoted(in.cursor, true, [&number](char c) { number.Add(c); });
  value = number.Value();
}

void ReadField(int16_t channel, std::string& value) {
  InputChannel& in = OpenChannel(channel);
  const FieldPlace field(in);
  StartField(in.cursor);
  try {
    value = TakeString(in.cursor);
  } catch (const std::bad_alloc&) {
    FailWith(7, "a string field longer than the memory left can hold");
  }
}
