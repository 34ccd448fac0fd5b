// The program's end (program_end.cpp): the two ways out, EndProgram and FatalError, which unwind
// to main, and what they report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Thrown by EndProgram and FatalError and caught in main: the program unwinds to its entry.
struct ProgramExit {
  int status;
};
[[noreturn]] void EndProgram();
// The compiler fills in the file and line of the call, which name the module and address in the
// report (the builtins work on every compiler we build with, unlike std::source_location).
[[noreturn]] void FatalError(int16_t code, const char* file = __builtin_FILE(),
                             unsigned line = __builtin_LINE());
// When set, FatalError hands its report ("File not found in module ...") and its plain line
// ("glimmerbrand: FILE: what failed") to this instead of writing them on standard error: the
// asset tool turns the line into its own one-line error. Empty: standard error.
inline std::function<void(const std::string& report, const std::string& line)> OnErrorReport;
// Runs in EndProgram and FatalError just before the display returns to the start-up console,
// while the last picture still stands (the headless runner snapshots it here). Empty: nothing.
inline std::function<void()> BeforeConsoleReturn;
// The message of a runtime error code, "Unprintable error" when it has none.
std::string_view ErrorMessage(int16_t code);
