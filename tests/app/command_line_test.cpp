// The three programs' command lines (and the test command's), run as a player runs them: what
// each prints, where, and the status it ends with. The window program runs without a display
// here, so a case that got as far as opening a window would end with the game's display error
// instead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/test_support.h"

namespace {

// Runs `program` with `arguments`, standard input empty, and no display to open.
ChildRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  return RunChild(program, arguments, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
}

struct Case {
  std::string what;
  std::vector<std::string> arguments;
  int status;
  std::string outStart;  // standard output begins with this ("" : it is empty)
  std::string errLine;   // the first line of standard error ("" : it is empty)
  // The usage line that follows the error line ("usage: NAME [OPTIONS]..."); "" : none, and
  // standard error is the error line alone.
  std::string usage = "";
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

void Check(const std::string& program, const std::string& name, const Case& c) {
  SCOPED_TRACE(name + " " + c.what);
  const ChildRun outcome = RunProgram(program, c.arguments);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  if (c.outStart.empty()) {
    EXPECT_EQ(outcome.out, "");
  } else {
    EXPECT_EQ(outcome.out.rfind(c.outStart, 0), 0u) << outcome.out;
  }
  if (c.usage.empty()) {
    EXPECT_EQ(outcome.err, c.errLine.empty() ? "" : c.errLine + "\n") << "one line of its own";
    return;
  }
  // One error line, then the usage.
  EXPECT_EQ(FirstLine(outcome.err), c.errLine);
  const std::string rest = outcome.err.substr(outcome.err.find('\n') + 1);
  EXPECT_NE(rest.find("\n" + c.usage + "\n"), std::string::npos) << outcome.err;
  EXPECT_EQ(rest.find(name + ": "), std::string::npos) << "more than one error line";
}

const std::string kVersion = GLIMMER_VERSION;
const std::string kMissing = "/nonexistent/glimmerbrand-data";
const std::string kGameUsage = "usage: glimmerbrand [OPTIONS]";
const std::string kReplayUsage = "usage: glimmerbrand-replay [OPTIONS] SCRIPT";
const std::string kToolUsage = "usage: glimmerbrand-assets [OPTIONS] COMMAND";
const std::string kNoFile = ": No such file or directory";

TEST(WindowCommandLine, EachOptionProblemEndsBeforeAWindowOpens) {
  const std::string game = GLIMMER_GAME;
  if (game.empty()) GTEST_SKIP() << "the window program is not built";
  const std::string scaleProblem =
      "glimmerbrand: --scale: N must be a whole number from 1 up, not ";
  const Case cases[] = {
      {"help", {"--help"}, 0, "Glimmerbrand: a small tile RPG", ""},
      {"help lists the options", {"-h"}, 0, "Glimmerbrand", ""},
      {"version", {"--version"}, 0, "glimmerbrand " + kVersion + "\n", ""},
      {"unknown option",
       {"--bogus"},
       2,
       "",
       "glimmerbrand: The following argument was not expected: --bogus",
       kGameUsage},
      {"scale zero", {"--scale", "0"}, 2, "", scaleProblem + "'0'", kGameUsage},
      {"scale not a number", {"--scale", "big"}, 2, "", scaleProblem + "'big'", kGameUsage},
      {"scale with a fraction", {"--scale=2.5"}, 2, "", scaleProblem + "'2.5'", kGameUsage},
      {"scale without its value",
       {"--scale"},
       2,
       "",
       "glimmerbrand: --scale: 1 required N missing",
       kGameUsage},
      {"a stray argument",
       {"maps"},
       2,
       "",
       "glimmerbrand: The following argument was not expected: maps",
       kGameUsage},
      {"an aspect other than 4:3 or square",
       {"--aspect", "16:10"},
       2,
       "",
       "glimmerbrand: --aspect: 16:10 not in {4:3,square}",
       kGameUsage},
      // A file the command line names that cannot be used: its line alone, no usage.
      {"data to a missing directory",
       {"--data", kMissing},
       2,
       "",
       "glimmerbrand: cannot enter " + kMissing + kNoFile},
      {"record into a missing directory",
       {"--record", kMissing + "/play.txt"},
       2,
       "",
       "glimmerbrand: cannot write --record " + kMissing + "/play.txt" + kNoFile},
      {"record into a device",
       {"--record", "/dev/full"},
       2,
       "",
       "glimmerbrand: cannot write --record /dev/full: it is a device; a recording is a regular "
       "file"},
      {"control bytes in an option",
       {"--scale", "\x1b[2J"},
       2,
       "",
       scaleProblem + "'\\x1B[2J'",
       kGameUsage},
  };
  for (const Case& c : cases) Check(game, "glimmerbrand", c);

  // A FIFO with no reader is refused at once instead of holding the start for ever (the child
  // runner fails a run that hangs), and is left as it was.
  const std::string fifo = MakeScratchDir("command-line-fifo") + "/play.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Check(game, "glimmerbrand",
        {"record into a FIFO",
         {"--record", fifo},
         2,
         "",
         "glimmerbrand: cannot write --record " + fifo +
             ": it is a FIFO; a recording is a regular file"});
  struct stat info {};
  EXPECT_TRUE(stat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
}

TEST(WindowCommandLine, GoodOptionsGetAsFarAsTheDisplay) {
  // With valid options and no display the window program reaches the game's start-up and its
  // display error (status 5): nothing refused the options.
  const std::string game = GLIMMER_GAME;
  if (game.empty()) GTEST_SKIP() << "the window program is not built";
  const std::string record = MakeScratchDir("command-line-record") + "/play.txt";
  const ChildRun outcome =
      RunProgram(game, {"--data", GLIMMER_DATA_DIR, "--fullscreen", "--scale", "2",
                        "--integer-scale", "--aspect", "square", "--record", record, "--hash"});
  EXPECT_EQ(outcome.status, 5) << outcome.err;
  EXPECT_EQ(outcome.err.find("usage:"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out.find("frame hash"), std::string::npos) << "no window, no frame hash";
  EXPECT_EQ(ReadWholeFile(record).rfind("# A play recorded by glimmerbrand", 0), 0u);
}

TEST(ReplayCommandLine, HelpVersionAndUnusablePaths) {
  const std::string dir = MakeScratchDir("command-line-script");
  const std::string script = dir + "/play.txt";
  WriteWholeFile(script, "space\n");
  const std::string fileAsDir = script + "/out";
  const Case cases[] = {
      {"help", {"--help"}, 0, "Plays a key script through Glimmerbrand", ""},
      {"version", {"--version"}, 0, "glimmerbrand-replay " + kVersion + "\n", ""},
      {"unknown option",
       {"--bogus", script},
       2,
       "",
       "glimmerbrand-replay: The following argument was not expected: --bogus",
       kReplayUsage},
      {"no script", {}, 2, "", "glimmerbrand-replay: SCRIPT is required", kReplayUsage},
      {"two scripts",
       {script, script},
       2,
       "",
       "glimmerbrand-replay: The following argument was not expected: " + script,
       kReplayUsage},
      // A file the command line names that cannot be used: its line alone, no usage.
      {"data to a missing directory",
       {"--data", kMissing, script},
       2,
       "",
       "glimmerbrand-replay: cannot use --data " + kMissing + kNoFile},
      {"data to a file",
       {"--data", script, script},
       2,
       "",
       "glimmerbrand-replay: cannot use --data " + script + ": Not a directory"},
      // A typed name cannot forge a line of its own or colour the terminal.
      {"data with control bytes",
       {"--data", "ev\x1b[31m\nFAKE", script},
       2,
       "",
       "glimmerbrand-replay: cannot use --data ev\\x1B[31m\\x0AFAKE" + kNoFile},
      {"out below a file",
       {"--out", fileAsDir, script},
       2,
       "",
       "glimmerbrand-replay: cannot use --out " + fileAsDir + ": Not a directory"},
      {"a missing script",
       {kMissing + "/play.txt"},
       2,
       "",
       "glimmerbrand-replay: script " + kMissing + "/play.txt: no such file"},
      {"a directory as the script",
       {dir},
       2,
       "",
       "glimmerbrand-replay: script " + dir + ": is a directory, not a file"},
  };
  for (const Case& c : cases) Check(GLIMMER_REPLAY, "glimmerbrand-replay", c);
}

// Writes `text` into the FIFO at `path` from a thread of its own once a reader opens it. The
// returned thread must be ended with EndFifoWriter, which unblocks it when no reader came.
std::thread FifoWriter(const std::string& path, const std::string& text) {
  return std::thread([path, text] {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    for (size_t done = 0; done < text.size();) {
      const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    close(fd);
  });
}

void EndFifoWriter(const std::string& path, std::thread& writer) {
  // Opening the read end lets a writer still waiting for a reader go on; what it writes then
  // fits the pipe's buffer or fails once the read end is closed again.
  const int unblock = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer.join();
  if (unblock >= 0) close(unblock);
}

// The same script through every way a script reaches the runner plays to the same end: a file,
// standard input as "-", /dev/stdin and a FIFO (what a shell's <(...) hands over) all print the
// same console text and frame hash.
TEST(ReplayCommandLine, AScriptFromAFileAPipeOrStandardInputPlaysTheSame) {
  const std::string dir = MakeScratchDir("script-input");
  const std::string script = "space\nright\nright\ndown\nsnap:walked\nesc\n";
  WriteWholeFile(dir + "/play.txt", script);
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  const std::vector<std::string> common = {"--data", GLIMMER_DATA_DIR, "--hash", "--out"};
  auto play = [&](const std::string& out, const std::string& from, bool piped) {
    std::vector<std::string> arguments = common;
    arguments.insert(arguments.end(), {dir + "/" + out, from});
    return RunChild(GLIMMER_REPLAY, arguments,
                    ChildOptions{{}, "", piped ? std::optional(script) : std::nullopt});
  };
  const ChildRun fromFile = play("file", dir + "/play.txt", false);
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  ASSERT_NE(fromFile.out.find("frame hash: "), std::string::npos) << fromFile.out;
  EXPECT_TRUE(std::filesystem::exists(dir + "/file/walked.png"));

  const struct {
    std::string what, from;
    bool piped;
  } ways[] = {{"standard input as -", "-", true},
              {"/dev/stdin on a pipe", "/dev/stdin", true},
              {"a FIFO", dir + "/fifo", false}};
  int n = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    std::thread writer;
    if (!way.piped) writer = FifoWriter(dir + "/fifo", script);
    const std::string out = "way" + std::to_string(n++);
    const ChildRun run = play(out, way.from, way.piped);
    if (writer.joinable()) EndFifoWriter(dir + "/fifo", writer);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, fromFile.out);
    EXPECT_EQ(ReadWholeFile(dir + "/" + out + "/walked.png"),
              ReadWholeFile(dir + "/file/walked.png"));
  }
}

// A script is read a line at a time as it plays: a line of tokens is kept to at most 16 MiB (one
// byte more through a pipe is refused in one line), while a comment of any length is passed
// over, so a script longer than 16 MiB plays.
TEST(ReplayCommandLine, AScriptLineOnStandardInputIsBoundedAt16MiB) {
  const std::string out = MakeScratchDir("script-bound") + "/out";
  const size_t bound = size_t{16} << 20;
  const std::string tokens = "idle:0" + std::string(bound - 11, ' ') + "space";
  const struct {
    std::string what, script;
    int status;
    std::string err;
  } cases[] = {
      {"a comment longer than 16 MiB", std::string(bound + 1, '#') + "\nspace\n", 0, ""},
      {"a line of exactly 16 MiB", "  " + tokens + "\n", 0, ""},
      {"a byte more", tokens + " \n", 2,
       "glimmerbrand-replay: script from standard input: line 1 is longer than 16777216 "
       "bytes\n"},
  };
  ASSERT_EQ(tokens.size(), bound);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildRun run = RunChild(GLIMMER_REPLAY, {"--data", GLIMMER_DATA_DIR, "--out", out, "-"},
                                  ChildOptions{{}, "", c.script});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
}

// The console text and the hash that never reached standard output (closed, or a full disk)
// are said lost on standard error, and the run does not end with status 0; a game that ended
// in a report keeps that report's status.
TEST(ReplayCommandLine, AFailedWriteToStandardOutputIsSaidAndChangesTheStatus) {
  const std::string dir = MakeScratchDir("closed-output");
  WriteWholeFile(dir + "/play.txt", "space\n");
  const std::string broken = dir + "/broken";
  std::filesystem::copy(GLIMMER_DATA_DIR, broken, std::filesystem::copy_options::recursive);
  WriteWholeFile(broken + "/fontdata.dat", "99999");
  const struct {
    std::string what, redirect, data;
    int status;
    std::string errEnd;  // how standard error ends
  } cases[] = {
      {"closed", ">&-", GLIMMER_DATA_DIR, 3, "Bad file descriptor; its lines are lost\n"},
      {"a full disk", ">/dev/full", GLIMMER_DATA_DIR, 3,
       "No space left on device; its lines are lost\n"},
      {"closed after a report", ">&-", broken, 6, "Bad file descriptor; its lines are lost\n"},
      {"open", "", GLIMMER_DATA_DIR, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The shell only redirects; the runner's arguments reach it as they are.
    const ChildRun run =
        RunChild("/bin/sh", {"-c", "exec \"$0\" \"$@\" " + c.redirect, GLIMMER_REPLAY, "--data",
                             c.data, "--out", dir + "/out", "--hash", dir + "/play.txt"});
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string lost = "glimmerbrand-replay: cannot write to standard output: " + c.errEnd;
    if (c.errEnd.empty()) {
      EXPECT_EQ(run.err, "");
      EXPECT_NE(run.out.find("frame hash: "), std::string::npos) << run.out;
    } else {
      ASSERT_GE(run.err.size(), lost.size()) << run.err;
      EXPECT_EQ(run.err.substr(run.err.size() - lost.size()), lost);
    }
  }
}

TEST(AssetsCommandLine, CommandsOptionsAndTheirProblems) {
  const std::string out = MakeScratchDir("assets-command-line") + "/point.png";
  const std::string scaleProblem =
      "glimmerbrand-assets: --scale: N must be a whole number from 1 "
      "to 64, not ";
  const std::string exportUsage =
      "usage: glimmerbrand-assets export-picture [OPTIONS] DATA NAME "
      "OUT.png";
  const std::string buildUsage = "usage: glimmerbrand-assets build [OPTIONS] ASSETS DATA";
  const std::vector<std::string> exportPoint = {"export-picture", GLIMMER_DATA_DIR, "point.mdt",
                                                out};
  auto with = [](std::vector<std::string> words, const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
  };
  const Case cases[] = {
      {"help", {"--help"}, 0, "Builds Glimmerbrand's data files", ""},
      {"version", {"--version"}, 0, "glimmerbrand-assets " + kVersion + "\n", ""},
      {"a command's help", {"export-picture", "--help"}, 0, "Draw tiles/NAME", ""},
      {"no command", {}, 2, "", "glimmerbrand-assets: A subcommand is required", kToolUsage},
      {"unknown command",
       {"bogus", "data"},
       2,
       "",
       "glimmerbrand-assets: unknown command 'bogus'",
       kToolUsage},
      {"unknown option",
       {"--bogus", "build"},
       2,
       "",
       "glimmerbrand-assets: unknown option '--bogus'",
       kToolUsage},
      {"scale with letters", with(exportPoint, {"--scale", "3x"}), 2, "", scaleProblem + "'3x'",
       exportUsage},
      {"scale zero", with(exportPoint, {"--scale", "0"}), 2, "", scaleProblem + "'0'", exportUsage},
      {"scale too large", with(exportPoint, {"--scale", "65"}), 2, "", scaleProblem + "'65'",
       exportUsage},
      {"scale without its value", with(exportPoint, {"--scale"}), 2, "",
       "glimmerbrand-assets: --scale: 1 required N missing", exportUsage},
      {"scale on a command without it",
       {"build", "a", "b", "--scale", "2"},
       2,
       "",
       "glimmerbrand-assets: The following arguments were not expected: 2 --scale",
       buildUsage},
      {"an argument missing",
       {"build", "assets"},
       2,
       "",
       "glimmerbrand-assets: DATA is required",
       buildUsage},
      {"an argument too many",
       {"build", "a", "b", "c"},
       2,
       "",
       "glimmerbrand-assets: The following argument was not expected: c",
       buildUsage},
      // A file the command cannot use: its line alone, status 1.
      {"a missing picture",
       {"import-picture", kMissing + "/point.png", "point", kMissing, kMissing},
       1,
       "",
       "glimmerbrand-assets: " + kMissing + "/point.png: no such file"},
      {"a good scale", with(exportPoint, {"--scale", "2"}), 0, "", ""},
  };
  for (const Case& c : cases) Check(GLIMMER_ASSETS_TOOL, "glimmerbrand-assets", c);
  EXPECT_EQ(ReadPng(out).width, 16) << "--scale 2 drew the 8x8 point twice as large";
}

// tools/test.sh knows its options and refuses anything else before it builds or runs a thing.
TEST(TestCommandLine, HelpAndUnknownArguments) {
  const std::string script = std::string(GLIMMER_SOURCE_DIR) + "/tools/test.sh";
  const ChildRun help = RunChild(script, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: tools/test.sh [--quick] [--serial] [--help]\n", 0), 0u)
      << help.out;
  EXPECT_EQ(help.err, "");
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--quick", "stage"}, {"--serial", "-j"}}) {
    const ChildRun run = RunChild(script, arguments);
    EXPECT_EQ(run.status, 2) << arguments.back();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FirstLine(run.err), "tools/test.sh: unknown argument '" + arguments.back() + "'");
    EXPECT_NE(run.err.find("\nusage: tools/test.sh [--quick] [--serial] [--help]\n"),
              std::string::npos);
  }
}

}  // namespace
