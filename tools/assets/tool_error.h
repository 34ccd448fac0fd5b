// How the asset tool reports a problem: one exception carrying the whole message, caught in main.
#pragma once

#include <stdexcept>
#include <string>

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Stops the tool with "FILE:LINE: WHAT" (LINE 0 leaves the line out).
[[noreturn]] void SourceError(const std::string& file, int line, const std::string& what);
[[noreturn]] void ToolFail(const std::string& what);
