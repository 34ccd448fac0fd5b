// Reading one comma- or line-separated field from an input channel, as a number or a string,
// and converting the text of a number field to a 16-bit integer.
#include "platform/read_field.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/error_line.h"
#include "platform/file_channels.h"
#include "platform/runtime.h"

namespace {

constexpr char kNul = 0;
constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kReturn = 13;
constexpr char kBlank = ' ';
constexpr char kComma = ',';
constexpr char kQuote = '"';

// True at the end of the file: the bytes read so far are used up and the file has no more.
bool AtEnd(InputChannel& in) {
  while (in.position >= in.bytes.size()) {
    if (!ReadMore(in)) return true;
  }
  return false;
}
char Peek(const InputChannel& in) { return in.bytes[in.position]; }

// Step 1 of every read: blanks (and the NULs that are always dropped) before the field.
void SkipBlanks(InputChannel& in) {
  while (!AtEnd(in) && (Peek(in) == kBlank || Peek(in) == kNul)) ++in.position;
}

// After a field that did not end at a comma: blanks, then one comma or one carriage return with
// the line feed directly after it. Anything else starts the next field.
void FinishField(InputChannel& in) {
  SkipBlanks(in);
  if (AtEnd(in)) return;
  if (Peek(in) == kComma) {
    ++in.position;
  } else if (Peek(in) == kReturn) {
    ++in.position;
    if (!AtEnd(in) && Peek(in) == kLineFeed) ++in.position;
  }
}

// Collects an unquoted field. A number ends at a comma, blank, carriage return or the end; a
// string only at a comma, carriage return or the end. A line feed stays in a number's text (and
// is dropped from a string's); a carriage return directly after a line feed is dropped instead
// of ending the field. NULs are dropped and do not separate a line feed from its return.
std::string CollectUnquoted(InputChannel& in, bool number) {
  std::string text;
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
      return text;
    }
    if (c == kReturn || (number && c == kBlank)) break;
    afterLineFeed = c == kLineFeed;
    if (number || c != kLineFeed) text += c;
    ++in.position;
  }
  FinishField(in);
  return text;
}

// Collects a quoted string after its opening quote, up to the closing quote or the end.
std::string CollectQuoted(InputChannel& in) {
  std::string text;
  while (!AtEnd(in) && Peek(in) != kQuote) {
    if (Peek(in) != kNul) text += Peek(in);
    ++in.position;
  }
  if (!AtEnd(in)) ++in.position;  // the closing quote
  FinishField(in);
  return text;
}

InputChannel& StartField(int16_t channel) {
  InputChannel& in = OpenChannel(channel);
  SkipBlanks(in);
  if (AtEnd(in)) FailWith(62, "the file ends here, with fields still to read");
  return in;
}

// While a field is read, an error line names the file and the line the field starts on.
struct FieldPlace {
  explicit FieldPlace(int16_t channel)
      : in(OpenChannel(channel)),
        start(in.position),
        place([this] { return ChannelPlace(in, std::min(start, in.bytes.size())); }) {}
  InputChannel& in;
  size_t start;
  FailurePlace place;
};

// ---- number conversion ----

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLineSpace(char c) { return c == kTab || c == kLineFeed || c == kReturn; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// &H (hexadecimal), &O or & (octal): a 16-bit pattern, so &HFFFF is -1; more than 16 bits
// overflow.
int16_t ConvertRadix(std::string_view digits, int radix) {
  uint32_t value = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0 || digit >= radix) break;
    value = value * radix + digit;
    if (value > 0xFFFF) FailWith(6, "number " + QuoteInput(digits) + " out of range (16 bits)");
  }
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// A decimal number as its significant digits and a power of ten: value = digits x 10^scale.
struct Decimal {
  bool negative = false;
  std::string digits;  // without leading zeros
  int64_t scale = 0;
};

// Reads sign, digits, point, fraction and exponent from `text`, skipping tabs, line feeds and
// carriage returns wherever they stand. Stops at the first character that cannot continue it.
Decimal ParseDecimal(std::string_view text) {
  Decimal number;
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < text.size() && IsLineSpace(text[i])) ++i;
  };
  skipSpace();
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number.negative = text[i++] == '-';
  bool point = false;
  for (skipSpace(); i < text.size(); ++i, skipSpace()) {
    if (IsDigit(text[i])) {
      if (!number.digits.empty() || text[i] != '0') number.digits += text[i];
      if (point) --number.scale;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i >= text.size() || std::string_view("EeDd").find(text[i]) == std::string_view::npos) {
    return number;
  }
  ++i;
  skipSpace();
  bool negativeExponent = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativeExponent = text[i++] == '-';
  // The exponent saturates far beyond any input size, so a huge one cannot wrap around.
  constexpr int64_t kExponentLimit = int64_t{1} << 50;
  int64_t exponent = 0;
  for (skipSpace(); i < text.size() && IsDigit(text[i]); ++i, skipSpace()) {
    exponent = std::min(kExponentLimit, exponent * 10 + (text[i] - '0'));
  }
  number.scale += negativeExponent ? -exponent : exponent;
  return number;
}

// Rounds to the nearest integer; a value exactly halfway goes away from zero (2.5 -> 3,
// -2.5 -> -3), which the game's files, holding plain integers, never meet.
[[noreturn]] void OutOfRange(std::string_view text) {
  FailWith(6, "number " + QuoteInput(text) + " out of range (-32768 to 32767)");
}

int16_t RoundToInteger(const Decimal& number, std::string_view text) {
  const int64_t integerDigits = static_cast<int64_t>(number.digits.size()) + number.scale;
  if (number.digits.empty() || integerDigits < 0) return 0;  // below 0.1 in size
  if (integerDigits > 6) OutOfRange(text);                   // at least 1000000
  int64_t magnitude = 0;
  for (int64_t k = 0; k < integerDigits; ++k) {
    const size_t at = static_cast<size_t>(k);
    magnitude = magnitude * 10 + (at < number.digits.size() ? number.digits[at] - '0' : 0);
  }
  const size_t firstFraction = static_cast<size_t>(integerDigits);
  if (firstFraction < number.digits.size() && number.digits[firstFraction] >= '5') ++magnitude;
  const int64_t value = number.negative ? -magnitude : magnitude;
  if (value < INT16_MIN || value > INT16_MAX) OutOfRange(text);
  return static_cast<int16_t>(value);
}

}  // namespace

int16_t ConvertNumberField(std::string_view text) {
  size_t start = 0;
  while (start < text.size() &&
         (text[start] == kBlank || text[start] == kTab || text[start] == kLineFeed)) {
    ++start;
  }
  text.remove_prefix(start);
  if (!text.empty() && text[0] == '&') {
    const char mark = text.size() > 1 ? text[1] : '\0';
    if (mark == 'H' || mark == 'h') return ConvertRadix(text.substr(2), 16);
    if (mark == 'O' || mark == 'o') return ConvertRadix(text.substr(2), 8);
    return ConvertRadix(text.substr(1), 8);
  }
  return RoundToInteger(ParseDecimal(text), text);
}

void ReadField(int16_t channel, int16_t& value) {
  const FieldPlace field(channel);
  InputChannel& in = StartField(channel);
  value = ConvertNumberField(CollectUnquoted(in, true));
}

void ReadField(int16_t channel, std::string& value) {
  const FieldPlace field(channel);
  InputChannel& in = StartField(channel);
  if (Peek(in) == kQuote) {
    ++in.position;
    value = CollectQuoted(in);
    return;
  }
  std::string text = CollectUnquoted(in, false);
  const size_t first = text.find_first_not_of(std::string_view("\t\n ", 3));
  const size_t last = text.find_last_not_of(kBlank);
  const bool empty = first == std::string::npos || last < first;
  value = empty ? std::string() : text.substr(first, last - first + 1);
}
