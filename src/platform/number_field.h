// The conversion of a number field's text to a 16-bit integer, done as the text is read, a
// character at a time, in constant memory: a field of any length costs a few dozen bytes.
#pragma once

#include <cstdint>
#include <string>

class NumberField {
 public:
  // Takes the field's next character. Stops the program with "Overflow" (6) as soon as a
  // hexadecimal or octal number is known to need more than 16 bits.
  void Add(char c);
  // The value of the text taken so far, rounded; "Overflow" (6) outside -32768 to 32767.
  int16_t Value() const;

 private:
  enum class Step { Lead, RadixMark, RadixDigits, Sign, Mantissa, ExponentSign, Exponent, Done };
  void Take(char c);
  void TakeRadix(char c);
  void TakeDecimal(char c);
  [[noreturn]] void RadixOverflow() const;

  Step step_ = Step::Lead;
  // The text from its first character past the leading blanks, tabs and line feeds, as far as
  // an error line quotes it (one byte more tells that it goes on).
  std::string shown_;
  size_t prefix_ = 0;  // "&H", "&O" or "&" before a radix number's digits
  bool radixOverflow_ = false;
  int radix_ = 0;
  uint32_t radixValue_ = 0;
  // A decimal number: value = digits x 10^(scale + exponent), of which only the first digits
  // are kept; a longer number is known to be out of range by their count.
  bool negative_ = false;
  bool point_ = false;
  std::string digits_;  // the first significant digits (no leading zeros)
  int64_t digitCount_ = 0;
  int64_t scale_ = 0;
  bool negativeExponent_ = false;
  int64_t exponent_ = 0;
};
