// The plain line that follows a numbered error report on standard error and says what failed,
// e.g. "glimmerbrand: maps/gwendor.map line 3: number "40000" out of range". The check that
// fails says what is wrong; the file services say which file (and line) they were working on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Stops the program with FatalError(code), handing it `what` went wrong for the plain line; the
// report names the caller's module and address.
[[noreturn]] void FailWith(int16_t code, const std::string& what,
                           const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

// While one lives, a failure is about the place it names ("maps/gwendor.map line 3"); the text
// is only made when a failure needs it. Places nest; the innermost counts.
class FailurePlace {
 public:
  explicit FailurePlace(std::function<std::string()> place);
  ~FailurePlace();
  FailurePlace(const FailurePlace&) = delete;
  FailurePlace& operator=(const FailurePlace&) = delete;
  std::string Text() const { return place_(); }

 private:
  std::function<std::string()> place_;
  FailurePlace* outer_;
};

// The plain line for the report FatalError is making, without its line end: the current place
// and `what`, or (when the failing check said nothing) the message and the source line it came
// from.
std::string ErrorLine(int16_t code, std::string_view what, const char* file, unsigned line);

// `text` with every byte outside printable ASCII written as \xHH, so a line quoting input never
// sends a terminal control bytes.
std::string EscapeNonPrintable(std::string_view text);
// How much of a piece of input an error line shows: enough to recognise it, not a screenful.
constexpr size_t kQuotedBytes = 60;
// Input as an error line shows it: escaped, cut after `limit` characters as shown (an escape is
// never split) with "…" after.
std::string ShownInput(std::string_view text, size_t limit = kQuotedBytes);
// The quoted form of input in an error line: ShownInput between double quotes.
std::string QuoteInput(std::string_view text, size_t limit = kQuotedBytes);
