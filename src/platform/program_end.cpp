// The two ways the program ends: EndProgram after the credits, FatalError with a numbered
// runtime error report. Both unwind to main by throwing ProgramExit.
#include "platform/program_end.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/announce.h"
#include "platform/error_line.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/runtime_internal.h"
#include "platform/text_output.h"

namespace {

struct ErrorText {
  int16_t code;
  std::string_view message;
};

constexpr std::array<ErrorText, 13> kErrorTexts = {{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

// The module is the source file's name without its folder and extension, in capitals, exactly
// 8 characters (cut or padded with blanks).
std::string ModuleName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
  stem = stem.substr(0, stem.find('.'));
  std::string module(8, ' ');
  for (size_t i = 0; i < module.size() && i < stem.size(); ++i) {
    module[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(stem[i])));
  }
  return module;
}

// The build names every source by its absolute path; GLIMMER_SOURCE_ROOT is the tree's own
// folder, which the path inside the tree follows.
#ifndef GLIMMER_SOURCE_ROOT
#define GLIMMER_SOURCE_ROOT ""
#endif

// The source file's path inside the tree ("src/platform/number_field.cpp"), with '/' between its
// folders, wherever the tree was checked out and built.
std::string TreePath(std::string_view file) {
  constexpr std::string_view kRoot = GLIMMER_SOURCE_ROOT;
  if (!kRoot.empty() && file.starts_with(kRoot)) file.remove_prefix(kRoot.size());
  std::string path(file);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The address names the place of the error: a 16-bit hash of the source file's path inside the
// tree, then its line, both as four upper-case hexadecimal digits. The same fault shows the same
// address on every machine, so a play that ends in a report hashes the same everywhere.
std::string CodeAddress(const char* file, unsigned line) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : TreePath(file)) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X",
                static_cast<unsigned>((hash ^ (hash >> 16)) & 0xFFFF),
                static_cast<unsigned>(line & 0xFFFF));
  return text;
}

void WaitForAnyKey() {
  PrintText("", true);
  PrintText("Hit any key to return to system", false);
  FlushKeyboard();
  while (ReadKey().empty()) {
  }
  PrintText("", true);
}

// Set while a report is being shown, so an error raised by the report itself ends at once.
bool reporting = false;
// Set while the hook before the console return runs, so an error inside it cannot rerun it.
bool leaving = false;

struct ClearOnExit {
  bool& flag;
  ~ClearOnExit() { flag = false; }
};

[[noreturn]] void LeaveProgram(int status) {
  CloseFile();
  if (BeforeConsoleReturn && !leaving) {
    leaving = true;
    ClearOnExit done{leaving};
    // An error raised in the hook does not replace the one the program is ending with.
    try {
      BeforeConsoleReturn();
    } catch (const ProgramExit&) {
    }
  }
  ReturnToConsole();
  throw ProgramExit{status};
}

}  // namespace

std::string_view ErrorMessage(int16_t code) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.code == code) return e.message;
  }
  return "Unprintable error";
}

void EndProgram() { LeaveProgram(0); }

void FatalError(int16_t code, const char* file, unsigned line) {
  FatalErrorSaying(code, std::string(), file, line);
}

void FatalErrorSaying(int16_t code, const std::string& what, const char* file, unsigned line) {
  const int status = code >= 1 && code <= 255 ? code : 1;
  if (reporting) LeaveProgram(status);
  reporting = true;
  ClearOnExit done{reporting};
  const std::string report = std::string(ErrorMessage(code)) + " in module " + ModuleName(file) +
                             " at address " + CodeAddress(file, line);
  // Standard error keeps the report after the window has closed, and says in a plain line after
  // it what failed.
  const std::string plainLine = ErrorLine(code, what, file, line);
  if (OnErrorReport) {
    OnErrorReport(report, plainLine);
  } else {
    std::fprintf(stderr, "%s\n%s\n", report.c_str(), plainLine.c_str());
  }
  if (TextColumn() != 1) PrintText("", true);
  PrintText(report, true);
  Announce(report);
  if (CurrentHost().InteractiveConsole()) WaitForAnyKey();
  LeaveProgram(status);
}
