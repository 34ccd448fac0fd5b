// Command-line parsing shared by the programs: CLI11 does the parsing, this turns its outcome
// into what the program prints and the status it ends with when it should not run on.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

// Status of a bad option or value, as usual for command-line programs.
constexpr int kUsageStatus = 2;

// The program ends before doing anything: help or version (status 0, text for standard output)
// or a bad command line (status 2, one error line and the usage for standard error).
struct CommandLineEnd {
  int status = 0;
  std::string out;
  std::string err;
};

// Sets the house style on `app`: a lower-case "usage:" line, --help, and --version printing
// "NAME VERSION" with the project's version.
void SetUpCommandLine(CLI::App& app);
// Parses, or says how the program ends instead.
std::optional<CommandLineEnd> ParseCommandLine(CLI::App& app, int argc, const char* const* argv);
// A bad command line found after parsing (a value out of range): "NAME: PROBLEM" and the usage,
// status 2.
CommandLineEnd UsageError(const CLI::App& app, const std::string& problem);
// A file or directory the command line names cannot be used (missing, not writable): the one
// line "NAME: PROBLEM" without the usage, which would only bury it. Status 2 as well: the
// command line asked for something that cannot be done, and the other statuses are the game's.
CommandLineEnd FileError(const CLI::App& app, const std::string& problem);
// The status to end with once the program's lines are printed: `status`, or 3 in place of 0 when
// standard output has failed (closed or full), which is then said on standard error: a hash or
// a recording's name that never reached its reader must not pass for a clean run.
int StatusAfterOutput(const std::string& program, int status);
// Prints `end` on the streams it belongs to and gives its status.
int Finish(const CommandLineEnd& end);
// The project's version, "3.0.0".
const char* ProgramVersion();
