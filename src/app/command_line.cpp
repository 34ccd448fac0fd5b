// Command-line parsing shared by the programs: help and version on standard output with status
// 0, a bad option as one error line and the usage on standard error with status 2.
#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/error_line.h"

#ifndef GLIMMER_VERSION
#error "GLIMMER_VERSION comes from the CMake project version"
#endif

const char* ProgramVersion() { return GLIMMER_VERSION; }

void SetUpCommandLine(CLI::App& app) {
  app.get_formatter()->label("Usage", "usage");
  app.get_formatter()->column_width(26);
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", app.get_name() + " " + ProgramVersion(),
                       "Print the version and exit");
}

std::optional<CommandLineEnd> ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return CommandLineEnd{0, app.help(), ""};
  } catch (const CLI::CallForVersion& version) {
    return CommandLineEnd{0, std::string(version.what()) + "\n", ""};
  } catch (const CLI::ParseError& error) {
    return UsageError(app, error.what());
  }
  return std::nullopt;
}

CommandLineEnd UsageError(const CLI::App& app, const std::string& problem) {
  // The problem quotes what was typed: its control bytes are shown escaped, never sent raw.
  return {kUsageStatus, "",
          app.get_name() + ": " + EscapeNonPrintable(problem) + "\n" + app.help()};
}

CommandLineEnd FileError(const CLI::App& app, const std::string& problem) {
  return {kUsageStatus, "", app.get_name() + ": " + problem + "\n"};
}

int Finish(const CommandLineEnd& end) {
  std::cout << end.out << std::flush;
  std::cerr << end.err << std::flush;
  return end.status;
}

int StatusAfterOutput(const std::string& program, int status) {
  std::cout << std::flush;
  if (std::cout) return status;
  std::cerr << program << ": cannot write to standard output: " << std::strerror(errno)
            << "; its lines are lost\n";
  constexpr int kOutputLostStatus = 3;
  return status == 0 ? kOutputLostStatus : status;
}
