// The asset tool's two ways of stopping with a message: at a place in a source, or plainly.
#include "tool_error.h"

void SourceError(const std::string& file, int line, const std::string& what) {
  if (line > 0) {
    throw ToolError(file + ":" + std::to_string(line) + ": " + what);
  }
  throw ToolError(file + ": " + what);
}

void ToolFail(const std::string& what) { throw ToolError(what); }
