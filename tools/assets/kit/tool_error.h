// How the asset tool reports a problem: one exception carrying the whole message, caught in main.
#pragma once

#include <stdexcept>
#include <string>

// The message as the tool prints it: the name of any staged copy the tool is working on replaced
// by the user's file it stands for, and every control byte escaped (\xHH), so a file name or a
// source line quoted in it can never forge a line or reach the terminal raw.
std::string ShownMessage(const std::string& what);

struct ToolError : std::runtime_error {
  explicit ToolError(const std::string& what) : std::runtime_error(ShownMessage(what)) {}
};

// While one lives, the tool's messages say `user` wherever they would say `staged` (a staged
// copy's path, or a staging directory's, standing for the user's file or data directory).
class ShownAs {
 public:
  ShownAs(std::string staged, std::string user);
  ~ShownAs();
  ShownAs(const ShownAs&) = delete;
  ShownAs& operator=(const ShownAs&) = delete;
};

// Stops the tool with "FILE:LINE: WHAT" (LINE 0 leaves the line out).
[[noreturn]] void SourceError(const std::string& file, int line, const std::string& what);
[[noreturn]] void ToolFail(const std::string& what);
