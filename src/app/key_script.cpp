// The key-script language: tokens to keys and back, and one line's batch.
#include "app/key_script.h"

#include <charconv>

#include "platform/keys.h"

namespace {

// Splits script lines into tokens and translates between tokens and key strings. LineBatch only
// splits: a misspelt token passes through it and is caught when KeyForToken, SnapName and
// IdleCount all refuse it, which is what IsScriptToken tests. KeyForToken and TokenForKey search
// the same name table before trying the general forms.
constexpr std::string_view kBlanks = " \t";

std::vector<std::string> SplitTokens(std::string_view line) {
  std::vector<std::string> tokens;
  size_t at = line.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    const size_t end = line.find_first_of(kBlanks, at);
    // When no blank follows, npos as the length takes the rest of the line, and the next search
    // starts at its end and finds nothing.
    tokens.emplace_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    at = line.find_first_not_of(kBlanks, end == std::string_view::npos ? line.size() : end);
  }
  return tokens;
}

// A decimal code 0..255 after `prefix`, or -1.
int CodeAfter(std::string_view token, std::string_view prefix) {
  if (!token.starts_with(prefix)) return -1;
  const std::string_view digits = token.substr(prefix.size());
  int code = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // from_chars succeeds on leading digits alone, so the end is compared too: "13x" stops at the x
  // and is refused.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return -1;
  // A minus sign parses, so "-5" comes back as -5; both callers refuse negative results.
  return code <= 255 ? code : -1;
}

// The script's names for keys, both ways: a token reads as its key, a key is written as its name.
struct NamedKey {
  std::string_view token;
  const std::string& key;
};
const NamedKey kNamedKeys[] = {
    {"up", kUpKey}, {"down", kDownKey},  {"left", kLeftKey},   {"right", kRightKey},
    {"f1", kF1Key}, {"esc", kEscapeKey}, {"space", kSpaceKey}, {"enter", kEnterKey},
};

}  // namespace

std::optional<ScriptBatch> LineBatch(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t first = line.find_first_not_of(kBlanks);
  // Whatever passes has a non-blank character, so a returned batch holds at least one token.
  if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
  return SplitTokens(line);
}

std::optional<std::string> KeyForToken(std::string_view token) {
  for (const NamedKey& named : kNamedKeys) {
    if (token == named.token) return named.key;
  }
  if (token.size() == 1 && token[0] > ' ' && token[0] < 0x7f) return std::string(token);
  // Code 0 is refused here, while scan:0 below is accepted.
  if (const int code = CodeAfter(token, "char:"); code > 0) {
    return std::string(1, static_cast<char>(code));
  }
  if (const int scan = CodeAfter(token, "scan:"); scan >= 0) {
    return ScanKey(static_cast<uint8_t>(scan));
  }
  return std::nullopt;
}

std::string TokenForKey(std::string_view key) {
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.key) return std::string(named.token);
  }
  // A leading zero byte marks a scan key: zero then 60 gives "scan:60". The name table comes
  // first, so the up key is written "up" and not "scan:72".
  if (key.size() == 2 && key[0] == '\0') {
    return "scan:" + std::to_string(static_cast<uint8_t>(key[1]));
  }
  // '#' alone would start a comment when it opens a line.
  if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7f && key[0] != '#') return std::string(key);
  // The unsigned cast keeps high bytes positive: 0xE9 gives "char:233", not a negative number. A
  // '#' becomes "char:35".
  return "char:" + std::to_string(key.empty() ? 0 : static_cast<uint8_t>(key[0]));
}

std::optional<int> IdleCount(std::string_view token) {
  constexpr std::string_view kPrefix = "idle:";
  if (!token.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = token.substr(kPrefix.size());
  int count = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // A number too large for int sets error, so it is refused rather than cut short.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return count >= 0 ? std::optional<int>(count) : std::nullopt;
}

std::optional<std::string> SnapName(std::string_view token) {
  constexpr std::string_view kPrefix = "snap:";
  // A bare "snap:" has no name and is refused.
  if (!token.starts_with(kPrefix) || token.size() == kPrefix.size()) return std::nullopt;
  const std::string_view name = token.substr(kPrefix.size());
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return std::nullopt;
  }
  return std::string(name);
}

bool IsScriptToken(std::string_view token) {
  return KeyForToken(token).has_value() || SnapName(token).has_value() ||
         IdleCount(token).has_value();
}

std::string RecordedKeyLine(long emptyPolls, std::string_view key) {
  // The wait comes before the key on the same line: 3 empty polls and the up key give "idle:3 up".
  return "idle:" + std::to_string(emptyPolls) + ' ' + TokenForKey(key) + '\n';
}
