// The asset tool's two ways of stopping with a message, and the form every message takes.
#include "kit/tool_error.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/error_line.h"

namespace {

// The staged names being worked on, the innermost last.
std::vector<std::pair<std::string, std::string>>& StagedNames() {
  static std::vector<std::pair<std::string, std::string>> names;
  return names;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string ShownMessage(const std::string& what) {
  std::string text = what;
  const auto& names = StagedNames();
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    ReplaceAll(text, it->first, it->second);
  }
  // Escaping twice changes nothing: an escaped message holds printable bytes only. The mark
  // after a quote cut short ("…", as ShownInput leaves it) is kept as it is.
  constexpr std::string_view kCutMark = "\u2026";
  std::string shown;
  size_t from = 0;
  for (size_t at = text.find(kCutMark); at != std::string::npos;
       from = at + kCutMark.size(), at = text.find(kCutMark, from)) {
    shown += EscapeNonPrintable(std::string_view(text).substr(from, at - from));
    shown += kCutMark;
  }
  return shown + EscapeNonPrintable(std::string_view(text).substr(from));
}

ShownAs::ShownAs(std::string staged, std::string user) {
  StagedNames().emplace_back(std::move(staged), std::move(user));
}

ShownAs::~ShownAs() { StagedNames().pop_back(); }

void SourceError(const std::string& file, int line, const std::string& what) {
  if (line > 0) {
    throw ToolError(file + ":" + std::to_string(line) + ": " + what);
  }
  throw ToolError(file + ": " + what);
}

void ToolFail(const std::string& what) { throw ToolError(what); }
