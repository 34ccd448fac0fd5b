// What a runtime error was about, kept from the failing check to the report, and the escaping
// of input quoted in it.
#include "platform/error_line.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "platform/program_end.h"
#include "platform/runtime_internal.h"

namespace {

FailurePlace* innermost = nullptr;

std::string FileName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string LowerFirst(std::string_view message) {
  std::string text(message);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

void FailWith(int16_t code, const std::string& what, const char* file, unsigned line) {
  FatalErrorSaying(code, what, file, line);
}

// outer_ saves the previous head before the body replaces it, so the destructor can restore it;
// places must therefore end in reverse order of creation.
FailurePlace::FailurePlace(std::function<std::string()> place)
    : place_(std::move(place)), outer_(innermost) {
  innermost = this;
}

FailurePlace::~FailurePlace() { innermost = outer_; }

std::string ErrorLine(int16_t code, std::string_view what, const char* file, unsigned line) {
  const std::string said = !what.empty()
                               ? std::string(what)
                               : LowerFirst(ErrorMessage(code)) + " (raised in " + FileName(file) +
                                     " line " + std::to_string(line) + ")";
  const std::string place = innermost != nullptr ? innermost->Text() : std::string();
  return "glimmerbrand: " + (place.empty() ? said : place + ": " + said);
}

namespace {

// How `c` is shown: itself when printable ASCII, else \xHH.
std::string Shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string(1, c);
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  return hex;
}

}  // namespace

std::string EscapeNonPrintable(std::string_view text) {
  std::string out;
  for (const char c : text) out += Shown(c);
  return out;
}

std::string ShownInput(std::string_view text, size_t limit) {
  std::string shown;
  for (const char c : text) {
    const std::string piece = Shown(c);
    if (shown.size() + piece.size() > limit) return shown + "\xE2\x80\xA6";  // "…": there is more
    shown += piece;
  }
  return shown;
}

std::string QuoteInput(std::string_view text, size_t limit) {
  // Appended piecewise: gcc 12 warns (-Wrestrict) on the chain of temporaries in release builds.
  std::string quoted(1, '"');
  quoted += ShownInput(text, limit);
  quoted += '"';
  return quoted;
}
