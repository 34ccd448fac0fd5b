// The two ways out: EndProgram, and FatalError with its report, key wait and exit status.
#include <cctype>
#include <string>

#include "platform/directories.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/error_line.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "platform/runtime_fixture.h"
#include "platform/runtime_reset.h"
#include "platform/text_output.h"
#include "support/test_support.h"

using namespace std::string_literals;

namespace {

// Raise errors from a source file of a short, known name (defined at the end of this file).
[[noreturn]] void FailInDot(int16_t code);
[[noreturn]] void FailInLongName(int16_t code);
// The same source inside the tree, once named by its path there and once by the absolute path
// the build hands the compiler.
[[noreturn]] void FailInTreeFile(int16_t code);
[[noreturn]] void FailInCheckout(int16_t code);

// True when `log` is exactly one report line: the message, the module, then an address whose
// second group is `line`.
::testing::AssertionResult IsReport(const std::string& log, const std::string& message,
                                    const std::string& module, const std::string& line) {
  const std::string head = message + " in module " + module + " at address ";
  const bool shaped = log.size() == head.size() + 10 && log.compare(0, head.size(), head) == 0 &&
                      log.compare(head.size() + 4, 6, ":" + line + "\n") == 0;
  bool hex = shaped;
  for (size_t i = head.size(); hex && i < head.size() + 4; ++i) {
    hex = std::isdigit(static_cast<unsigned char>(log[i])) || (log[i] >= 'A' && log[i] <= 'F');
  }
  if (hex) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "report is \"" << log << "\"";
}

class ProgramEnd : public RuntimeTest {
 protected:
  void TearDown() override {
    BeforeConsoleReturn = nullptr;
    ResetFiles();
    RuntimeTest::TearDown();
  }
};

TEST_F(ProgramEnd, EndProgramReturnsToTheConsoleWithStatusZero) {
  SetScreenMode(DisplayMode::Graphics);
  Screen.fill(6);
  DisplayMode modeBeforeReturn = DisplayMode::Console;
  BeforeConsoleReturn = [&] { modeBeforeReturn = ActiveMode(); };
  EXPECT_EQ(ExitStatus([] { EndProgram(); }), 0);
  EXPECT_EQ(modeBeforeReturn, DisplayMode::Graphics) << "the last picture still stood";
  EXPECT_EQ(ActiveMode(), DisplayMode::Console);
}

TEST_F(ProgramEnd, EndProgramClosesEveryFile) {
  const std::string dir = MakeScratchDir("program-end");
  WriteWholeFile(dir + "/a.txt", "1,2\r\n");
  SetStartDirectory(dir);
  ResetFiles();
  OpenInput("a.txt", 1);
  OpenInput("a.txt", 2);
  EXPECT_EQ(ExitStatus([] { EndProgram(); }), 0);
  EXPECT_EQ(ExitStatus([] {
              OpenInput("a.txt", 1);
              OpenInput("a.txt", 2);
            }),
            -1)
      << "both channels are free again";
}

struct ReportCase {
  int16_t code;
  std::string message;
  int status;
};

class ErrorReport : public ProgramEnd, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ErrorReport, ConsoleReportAndStatus) {
  const ReportCase& c = GetParam();
  EXPECT_EQ(ExitStatus([&] { FailInDot(c.code); }), c.status);
  EXPECT_EQ(ErrorMessage(c.code), c.message);
  EXPECT_TRUE(IsReport(ConsoleLog(), c.message, "DOT     ", "012C"));
  EXPECT_EQ(ActiveMode(), DisplayMode::Console);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorReport,
    ::testing::Values(ReportCase{53, "File not found", 53},
                      ReportCase{5, "Illegal function call", 5},
                      ReportCase{6, "Overflow", 6},
                      ReportCase{54, "Bad file mode", 54},
                      ReportCase{62, "Input past end of file", 62},
                      ReportCase{75, "Path/File access error", 75},
                      ReportCase{76, "Path not found", 76},
                      ReportCase{99, "Unprintable error", 99},
                      ReportCase{0, "Unprintable error", 1},      // never a clean exit
                      ReportCase{-7, "Unprintable error", 1},
                      ReportCase{256, "Unprintable error", 1}));
// clang-format on

TEST_F(ProgramEnd, ModuleIsCutToEightCapitals) {
  EXPECT_EQ(ExitStatus([] { FailInLongName(53); }), 53);
  EXPECT_TRUE(IsReport(ConsoleLog(), "File not found", "ABCDEFGH", "0FFF"));
}

// The address is the same on every machine and build: its first group is a hash of the source's
// path inside the tree, not of where the tree was checked out, so the same fault draws the same
// screen (and a recorded play that ends in a report the same hash) everywhere.
TEST_F(ProgramEnd, TheCodeAddressIsTheSameInEveryCheckout) {
  const struct {
    const char* name;
    void (*fail)(int16_t);
    std::string report;
  } cases[] = {
      {"a name of its own", FailInDot, "File not found in module DOT      at address 7D4C:012C\n"},
      {"the path inside the tree", FailInTreeFile,
       "File not found in module DOT      at address E0B5:0136\n"},
      {"the checkout's absolute path", FailInCheckout,
       "File not found in module DOT      at address E0B5:0136\n"},
      {"a long name", FailInLongName, "File not found in module ABCDEFGH at address 94E7:0FFF\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRuntime();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitStatus([&] { c.fail(53); }), 53);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ConsoleLog(), c.report);
  }
}

TEST_F(ProgramEnd, ReportStartsOnANewLineAndGoesToStandardError) {
  PrintText("FONTDATA.DAT found in ", false);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ExitStatus([] { FailInDot(53); }), 53);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  const std::string log = ConsoleLog();
  ASSERT_EQ(log.rfind("FONTDATA.DAT found in \nFile not found in module DOT ", 0), 0u) << log;
  // Standard error has the report as the screen shows it, then the plain line.
  EXPECT_EQ(errors, log.substr(log.find('\n') + 1) +
                        "glimmerbrand: file not found (raised in dot.cpp line 300)\n");
}

// The line after the report: what the failing check noted, about the innermost place alive
// when it failed; a check that noted nothing is named by its message and source line.
TEST_F(ProgramEnd, PlainLineSaysWhatFailedWhere) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::string line;
  } cases[] = {
      {"nothing noted", [] { FailInDot(62); },
       "glimmerbrand: input past end of file (raised in dot.cpp line 300)"},
      {"noted, no place", [] { FailWith(54, "12 bytes, shorter than its header"); },
       "glimmerbrand: 12 bytes, shorter than its header"},
      {"innermost place",
       [] {
         FailurePlace file([] { return "maps/a.map"; });
         FailurePlace field([] { return "maps/a.map line 3"; });
         FailWith(6, "number out of range");
       },
       "glimmerbrand: maps/a.map line 3: number out of range"},
      {"a place that has ended names nothing",
       [] {
         {
           FailurePlace gone([] { return "diag.dat"; });
         }
         FailWith(62, "no field left");
       },
       "glimmerbrand: no field left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    ExitStatus(c.fail);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.substr(errors.find('\n') + 1), c.line + "\n");
  }
  // A noted text belongs to its own report only.
  ::testing::internal::CaptureStderr();
  ExitStatus([] { FailInDot(53); });
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("(raised in dot.cpp line 300)"),
            std::string::npos);
}

TEST(EscapeNonPrintable, WritesEveryByteOutsidePrintableAsciiInHex) {
  const struct {
    std::string input, shown;
  } cases[] = {
      {"lfet", "lfet"},
      {"a\x1b[2Jb", "a\\x1B[2Jb"},
      {std::string("\0\t\r\n", 4), "\\x00\\x09\\x0D\\x0A"},
      {"\x7f\x80\xff", "\\x7F\\x80\\xFF"},
      {"~ !\"\\", "~ !\"\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeNonPrintable(c.input), c.shown) << c.shown;
}

// Quoted input is cut after a limit of characters as shown, never inside an escape, and says
// with "…" that there was more: a token of a megabyte gives a line of about 60 characters.
TEST(QuoteInput, EscapesAndCutsAfterTheLimitWithAnEllipsis) {
  const struct {
    std::string input;
    size_t limit;
    std::string quoted;
  } cases[] = {
      {"12345", 3, "\"123\u2026\""},
      {"123", 3, "\"123\""},  // exactly the limit: nothing is cut
      {"", 3, "\"\""},
      {"\x01", 4, "\"\\x01\""},
      {"a\x01", 4, "\"a\u2026\""},  // the escape would not fit whole
      {"\x1b[2J" + std::string(70, 'x'), kQuotedBytes,
       "\"\\x1B[2J" + std::string(53, 'x') + "\u2026\""},
      {std::string(size_t{1} << 20, 'x'), kQuotedBytes, "\"" + std::string(60, 'x') + "\u2026\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteInput(c.input, c.limit), c.quoted) << c.input.size();
  EXPECT_EQ(kQuotedBytes, 60u);
}

TEST_F(ProgramEnd, ReportIsDrawnOnTheGraphicsScreen) {
  SetScreenMode(DisplayMode::Graphics);
  PrintText("abc", false);
  int rowAtEnd = 0, columnAtEnd = 0, inkOnSecondRow = 0;
  BeforeConsoleReturn = [&] {
    rowAtEnd = TextRow();
    columnAtEnd = TextColumn();
    for (int y = 8; y < 16; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) inkOnSecondRow += Screen[y * kFrameWidth + x] == 15;
    }
  };
  EXPECT_EQ(ExitStatus([] { FailInDot(62); }), 62);
  // "Input past end of file in module DOT      at address XXXX:012C" is 62 characters: rows 2
  // and 3, then the line end.
  EXPECT_EQ(rowAtEnd, 4);
  EXPECT_EQ(columnAtEnd, 1);
  EXPECT_GT(inkOnSecondRow, 0);
  EXPECT_EQ(ConsoleLog(), "") << "the console saw nothing";
}

// A terminal user gets the chance to read the report before the program ends.
class TerminalHost : public HeadlessHost {
 public:
  explicit TerminalHost(std::function<void()> onEmptyQueue)
      : HeadlessHost(std::move(onEmptyQueue)) {}
  bool InteractiveConsole() override { return true; }
};

TEST_F(ProgramEnd, InteractiveConsoleWaitsForAFreshKey) {
  int waits = 0;
  TerminalHost terminal([&] {
    if (++waits == 3) QueueKey(kUpKey);
  });
  SetHost(&terminal);
  QueueKey("z");  // typed before the error: thrown away, it does not end the wait
  EXPECT_EQ(ExitStatus([] { FailInDot(53); }), 53);
  EXPECT_EQ(waits, 3);
  EXPECT_FALSE(KeyWaiting()) << "the key that ended the wait was read";
  const std::string log = ConsoleLog();
  const std::string tail = "\n\nHit any key to return to system\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
  EXPECT_EQ(log.rfind("File not found in module DOT ", 0), 0u) << log;
  EXPECT_EQ(terminal.ConsoleText(), log);
  SetHost(&host_);
}

TEST_F(ProgramEnd, NonInteractiveRunDoesNotWait) {
  QueueKey("z");
  EXPECT_EQ(ExitStatus([] { FailInDot(53); }), 53);
  EXPECT_EQ(inputWaits_, 0);
  EXPECT_EQ(ConsoleLog().find("Hit any key"), std::string::npos);
}

TEST_F(ProgramEnd, ErrorWhileLeavingEndsWithTheFirstStatus) {
  BeforeConsoleReturn = [] { FailInDot(7); };
  EXPECT_EQ(ExitStatus([] { FailInDot(53); }), 53);
  EXPECT_EQ(ActiveMode(), DisplayMode::Console);
}

}  // namespace

// The helpers below claim other source files, so the report names a module and line we know.
// clang-format off
#line 300 "gfx/dot.cpp"
namespace { void FailInDot(int16_t code) { FatalError(code); } }
#line 4095 "tools/abcdefghijk.cpp"
namespace { void FailInLongName(int16_t code) { FatalError(code); } }
#line 310 "src/gfx/dot.cpp"
namespace { void FailInTreeFile(int16_t code) { FatalError(code); } }
#line 310 GLIMMER_TREE_DOT
namespace { void FailInCheckout(int16_t code) { FatalError(code); } }
