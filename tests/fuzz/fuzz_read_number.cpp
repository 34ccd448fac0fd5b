// ReadField as numbers over an arbitrary text file, and the number conversion checked against
// a long-double reference for the plain decimal texts it can judge exactly.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/read_field.h"

namespace {

// The reference value of a whole text of the form [sign] digits [. digits] [E|D [sign] digits],
// when it has 1..12 mantissa digits and at most two exponent digits (exact in a long double
// to far better than the distance of any such value from a rounding boundary).
bool ReferenceValue(std::string_view text, long double& value) {
  std::string plain;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  int mantissaDigits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++mantissaDigits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    plain += text[i];
  }
  if (mantissaDigits < 1 || mantissaDigits > 12) return false;
  if (i < text.size() && std::string_view("eEdD").find(text[i]) != std::string_view::npos) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int exponentDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits) {
      plain += text[i];
    }
    if (exponentDigits < 1 || exponentDigits > 2) return false;
  }
  if (i != text.size()) return false;
  value = std::strtold(plain.c_str(), nullptr);
  return true;
}

void CheckConversion(std::string_view text) {
  long double reference = 0;
  if (!ReferenceValue(text, reference)) return;
  const long double rounded = std::roundl(reference);  // halfway away from zero
  const bool overflow = rounded < -32768.0L || rounded > 32767.0L;
  int16_t converted = 0;
  const int status = RunHeadless([&] { converted = ConvertNumberField(text); });
  if (overflow ? status != 6 : (status != -1 || converted != static_cast<int16_t>(rounded))) {
    std::abort();
  }
}

// The input spelt in the characters of decimal numbers, so the reference check sees many more
// texts it can judge than raw bytes would give it.
std::string AsDecimalText(const uint8_t* data, size_t size) {
  static constexpr char kAlphabet[] = "0123456789.+-eEd";
  std::string text;
  for (size_t i = 0; i < size; ++i) text += kAlphabet[data[i] % 16];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("fields.txt", data, size);
  RunHeadless([] {
    OpenInput("fields.txt", 1);
    // Every field read takes at least one byte, so this ends with "Input past end of file".
    for (;;) {
      int16_t value = 0;
      ReadField(1, value);
    }
  });
  CheckConversion(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckConversion(AsDecimalText(data, size));
  return 0;
}
