// Converting a number field's text as it is read: the steps of the old whole-text parse (sign,
// digits, point, fraction and exponent, or &H/&O/& and radix digits) as states, so nothing
// grows with the text but counts.
#include "platform/number_field.h"

#include <algorithm>
#include <string_view>

#include "platform/error_line.h"
#include "platform/read_field.h"

namespace {

constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kReturn = 13;
constexpr char kBlank = ' ';

// Enough digits to round any value up to 6 integer digits (7 or more are out of range).
constexpr size_t kKeptDigits = 8;
// The exponent saturates far beyond any input size, so a huge one cannot wrap around.
constexpr int64_t kExponentLimit = int64_t{1} << 50;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Skipped wherever they stand in a decimal number, so digits on both sides of a line feed that
// stayed in the field join into one number.
bool IsLineSpace(char c) { return c == kTab || c == kLineFeed || c == kReturn; }
bool IsSign(char c) { return c == '-' || c == '+'; }
bool IsExponentMark(char c) { return std::string_view("EeDd").find(c) != std::string_view::npos; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void NumberField::Add(char c) {
  if (step_ == Step::Lead && (c == kBlank || c == kTab || c == kLineFeed)) return;
  if (shown_.size() <= prefix_ + kQuotedBytes) shown_ += c;
  Take(c);
  // The quote of the digits is complete: nothing later can change the error.
  if (radixOverflow_ && shown_.size() > prefix_ + kQuotedBytes) RadixOverflow();
}

void NumberField::Take(char c) {
  switch (step_) {
    case Step::Lead:
      if (c == '&') {
        step_ = Step::RadixMark;
        prefix_ = 1;
        radix_ = 8;
        return;
      }
      step_ = Step::Sign;
      return TakeDecimal(c);
    case Step::RadixMark:
      step_ = Step::RadixDigits;
      if (c == 'H' || c == 'h' || c == 'O' || c == 'o') {
        prefix_ = 2;
        radix_ = c == 'H' || c == 'h' ? 16 : 8;
        return;
      }
      return TakeRadix(c);
    case Step::RadixDigits: return TakeRadix(c);
    case Step::Done: return;
    default: return TakeDecimal(c);
  }
}

// &H (hexadecimal), &O or & (octal): a 16-bit pattern, so &HFFFF is -1; more than 16 bits
// overflow. The first character that is no digit of the radix ends the number.
void NumberField::TakeRadix(char c) {
  const int digit = HexDigit(c);
  if (digit < 0 || digit >= radix_) {
    step_ = Step::Done;
    return;
  }
  radixValue_ = radixValue_ * static_cast<uint32_t>(radix_) + static_cast<uint32_t>(digit);
  if (radixValue_ > 0xFFFF) {
    radixOverflow_ = true;
    step_ = Step::Done;
  }
}

// Sign, digits, point, fraction and exponent, skipping tabs, line feeds and carriage returns
// wherever they stand; the first character that cannot continue the number ends it.
void NumberField::TakeDecimal(char c) {
  if (IsLineSpace(c)) return;
  switch (step_) {
    case Step::Sign:
      step_ = Step::Mantissa;
      if (IsSign(c)) {
        negative_ = c == '-';
        return;
      }
      return TakeDecimal(c);
    case Step::Mantissa:
      if (IsDigit(c)) {
        if (digitCount_ > 0 || c != '0') {
          if (digits_.size() < kKeptDigits) digits_ += c;
          ++digitCount_;
        }
        if (point_) --scale_;
      } else if (c == '.' && !point_) {
        point_ = true;
      } else {
        step_ = IsExponentMark(c) ? Step::ExponentSign : Step::Done;
      }
      return;
    case Step::ExponentSign:
      step_ = Step::Exponent;
      if (IsSign(c)) {
        negativeExponent_ = c == '-';
        return;
      }
      return TakeDecimal(c);
    case Step::Exponent:
      if (!IsDigit(c)) {
        step_ = Step::Done;
        return;
      }
      exponent_ = std::min(kExponentLimit, exponent_ * 10 + (c - '0'));
      return;
    default: return;
  }
}

void NumberField::RadixOverflow() const {
  FailWith(6, "number " + QuoteInput(std::string_view(shown_).substr(prefix_)) +
                  " out of range (16 bits)");
}

// Rounds to the nearest integer; a value exactly halfway goes away from zero (2.5 -> 3,
// -2.5 -> -3), which the game's files, holding plain integers, never meet.
int16_t NumberField::Value() const {
  if (radix_ != 0) {
    if (radixOverflow_) RadixOverflow();
    return static_cast<int16_t>(static_cast<uint16_t>(radixValue_));
  }
  const int64_t integerDigits = digitCount_ + scale_ + (negativeExponent_ ? -exponent_ : exponent_);
  auto outOfRange = [this] {
    FailWith(6, "number " + QuoteInput(shown_) + " out of range (-32768 to 32767)");
  };
  if (digitCount_ == 0 || integerDigits < 0) return 0;  // below 0.1 in size
  if (integerDigits > 6) outOfRange();                  // at least 1000000
  int64_t magnitude = 0;
  for (int64_t k = 0; k < integerDigits; ++k) {
    const auto at = static_cast<size_t>(k);
    magnitude = magnitude * 10 + (at < digits_.size() ? digits_[at] - '0' : 0);
  }
  const auto firstFraction = static_cast<size_t>(integerDigits);
  if (firstFraction < digits_.size() && digits_[firstFraction] >= '5') ++magnitude;
  const int64_t value = negative_ ? -magnitude : magnitude;
  if (value < INT16_MIN || value > INT16_MAX) outOfRange();
  return static_cast<int16_t>(value);
}

int16_t ConvertNumberField(std::string_view text) {
  NumberField number;
  for (const char c : text) number.Add(c);
  return number.Value();
}
