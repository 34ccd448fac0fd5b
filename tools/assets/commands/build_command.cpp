// build and check: bringing data/ up to date with assets/, or reporting what is out of date.
#include <cstdio>

#include "commands/commands.h"
#include "data/data_build.h"
#include "platform/error_line.h"

// Both commands pass the same two arguments to BuildData and print the names it reports as added
// or changed. The final flag is true for build and false for check. Names go through
// EscapeNonPrintable before they reach the terminal.
int RunBuild(const CommandLine& line) {
  BuildResult result = BuildData(line.arguments[0], line.arguments[1], true);
  for (const std::string& name : result.added) {
    std::printf("added %s\n", EscapeNonPrintable(name).c_str());
  }
  for (const std::string& name : result.changed) {
    std::printf("updated %s\n", EscapeNonPrintable(name).c_str());
  }
  if (result.added.empty() && result.changed.empty()) {
    std::printf("data is up to date\n");
  }
  return 0;
}

int RunCheck(const CommandLine& line) {
  BuildResult result = BuildData(line.arguments[0], line.arguments[1], false);
  for (const std::string& name : result.added) {
    std::printf("would add %s\n", EscapeNonPrintable(name).c_str());
  }
  for (const std::string& name : result.changed) {
    std::printf("would change %s\n", EscapeNonPrintable(name).c_str());
  }
  // Unlike build, which returns 0 even after updating something, check turns any difference into
  // status 1, so a script can test for it.
  return result.added.empty() && result.changed.empty() ? 0 : 1;
}
