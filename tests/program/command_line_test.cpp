// The two programs' command lines, run as a player runs them: what each prints, where, and the
// status it ends with. The window program runs without a display here, so a case that got as far
// as opening a window would end with the game's display error instead.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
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
  EXPECT_EQ(FirstLine(outcome.err), c.errLine);
  if (c.status == 2) {
    // One error line, then the usage.
    const std::string rest = outcome.err.substr(outcome.err.find('\n') + 1);
    EXPECT_NE(rest.find("usage: " + name + " [OPTIONS]"), std::string::npos) << outcome.err;
    EXPECT_EQ(rest.find(name + ": "), std::string::npos) << "more than one error line";
  }
}

const std::string kVersion = GLIMMER_VERSION;
const std::string kMissing = "/nonexistent/glimmerbrand-data";

TEST(WindowCommandLine, EachOptionProblemEndsBeforeAWindowOpens) {
  const std::string game = GLIMMER_GAME;
  if (game.empty()) GTEST_SKIP() << "the window program is not built";
  const Case cases[] = {
      {"help", {"--help"}, 0, "Glimmerbrand: a small tile RPG", ""},
      {"help lists the options", {"-h"}, 0, "Glimmerbrand", ""},
      {"version", {"--version"}, 0, "glimmerbrand " + kVersion + "\n", ""},
      {"unknown option",
       {"--bogus"},
       2,
       "",
       "glimmerbrand: The following argument was not expected: --bogus"},
      {"scale zero",
       {"--scale", "0"},
       2,
       "",
       "glimmerbrand: --scale: N must be a whole number from 1 up, not '0'"},
      {"scale not a number",
       {"--scale", "big"},
       2,
       "",
       "glimmerbrand: --scale: N must be a whole number from 1 up, not 'big'"},
      {"scale with a fraction",
       {"--scale=2.5"},
       2,
       "",
       "glimmerbrand: --scale: N must be a whole number from 1 up, not '2.5'"},
      {"scale without its value",
       {"--scale"},
       2,
       "",
       "glimmerbrand: --scale: 1 required N missing"},
      {"data to a missing directory",
       {"--data", kMissing},
       2,
       "",
       "glimmerbrand: --data: Directory does not exist: " + kMissing},
      {"record into a missing directory",
       {"--record", kMissing + "/play.txt"},
       2,
       "",
       "glimmerbrand: cannot write --record " + kMissing + "/play.txt: No such file or directory"},
      {"a stray argument",
       {"maps"},
       2,
       "",
       "glimmerbrand: The following argument was not expected: maps"},
      {"an aspect other than 4:3 or square",
       {"--aspect", "16:10"},
       2,
       "",
       "glimmerbrand: --aspect: 16:10 not in {4:3,square}"},
  };
  for (const Case& c : cases) Check(game, "glimmerbrand", c);
}

TEST(WindowCommandLine, GoodOptionsGetAsFarAsTheDisplay) {
  // With valid options and no display the window program reaches the game's start-up and its
  // display error (status 5): nothing refused the options.
  const std::string game = GLIMMER_GAME;
  if (game.empty()) GTEST_SKIP() << "the window program is not built";
  const std::string record = MakeScratchDir("command-line-record") + "/play.txt";
  const ChildRun outcome =
      RunProgram(game, {"--data", GLIMMER_DATA_DIR, "--fullscreen", "--scale", "2",
                        "--integer-scale", "--aspect", "square", "--record", record});
  EXPECT_EQ(outcome.status, 5) << outcome.err;
  EXPECT_EQ(outcome.err.find("usage:"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out.find("frame hash"), std::string::npos) << "no window, no frame hash";
  EXPECT_EQ(ReadWholeFile(record).rfind("# A play recorded by glimmerbrand", 0), 0u);
}

TEST(ReplayCommandLine, HelpVersionAndUnusablePaths) {
  const std::string script = MakeScratchDir("command-line-script") + "/play.txt";
  WriteWholeFile(script, "space\n");
  const std::string fileAsDir = script + "/out";
  const Case cases[] = {
      {"help", {"--help"}, 0, "Plays a key script through Glimmerbrand", ""},
      {"version", {"--version"}, 0, "glimmerbrand-replay " + kVersion + "\n", ""},
      {"unknown option",
       {"--bogus", script},
       2,
       "",
       "glimmerbrand-replay: The following argument was not expected: --bogus"},
      {"no script", {}, 2, "", "glimmerbrand-replay: SCRIPT is required"},
      {"data to a missing directory",
       {"--data", kMissing, script},
       2,
       "",
       "glimmerbrand-replay: --data: Directory does not exist: " + kMissing},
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
  };
  for (const Case& c : cases) Check(GLIMMER_REPLAY, "glimmerbrand-replay", c);
}

}  // namespace
