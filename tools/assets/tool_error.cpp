// The asset tool's two ways of stopping with a message: at a place in a source, or plainly.
#include "tool_error.h"

#include "platform/error_line.h"

// The message quotes the source, so its control bytes are shown escaped, never sent raw.
void SourceError(const std::string& file, int line, const std::string& what) {
  if (line > 0) {
    throw ToolError(EscapeNonPrintable(file + ":" + std::to_string(line) + ": " + what));
  }
  throw ToolError(EscapeNonPrintable(file + ": " + what));
}

void ToolFail(const std::string& what) { throw ToolError(what); }
