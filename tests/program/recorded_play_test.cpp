// Recorded plays: the recorder's lines, the runner's idle: token that takes each key at the
// same point of the game, and the hash both programs print.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_hash.h"
#include "app/key_script.h"
#include "app/play_recorder.h"
#include "app/runner/replay.h"
#include "app/window/recording_file.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "support/test_support.h"

namespace {

TEST(RecordedPlay, EveryKeyStringHasATokenThatGivesItBack) {
  std::vector<std::string> keys;
  for (int code = 1; code < 256; ++code) keys.emplace_back(1, static_cast<char>(code));
  for (int scan = 0; scan < 256; ++scan) keys.push_back(ScanKey(static_cast<uint8_t>(scan)));
  for (const std::string& key : keys) {
    const std::string token = TokenForKey(key);
    SCOPED_TRACE(token);
    EXPECT_EQ(KeyForToken(token), key);
    // A token stands alone on a script line and never opens a comment.
    const std::vector<ScriptBatch> withIdle = {{"idle:0", token}}, alone = {{token}};
    EXPECT_EQ(ParseScript("idle:0 " + token), withIdle);
    EXPECT_EQ(ParseScript(token), alone);
  }
  EXPECT_EQ(TokenForKey(kUpKey), "up");
  EXPECT_EQ(TokenForKey(kSpaceKey), "space");
  EXPECT_EQ(TokenForKey("#"), "char:35");
}

TEST(RecordedPlay, IdleTokensAreCheckedLikeEveryOtherToken) {
  struct Case {
    const char* token;
    std::optional<int> count;
  };
  const Case cases[] = {{"idle:0", 0},
                        {"idle:17", 17},
                        {"idle:", std::nullopt},
                        {"idle:-1", std::nullopt},
                        {"idle:3x", std::nullopt},
                        {"idle:99999999999", std::nullopt},
                        {"idles:3", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(IdleCount(c.token), c.count);
    EXPECT_EQ(ScriptError(std::string(c.token) + " up").empty(), c.count.has_value());
  }
}

TEST(RecordedPlay, TheHeadingStaysAComment) {
  // A start directory with line breaks in its name cannot break out of the heading.
  std::ostringstream out;
  PlayRecorder recorder(out, "/games/odd\nup\r\nname");
  recorder.KeyRead("");
  recorder.KeyRead(kUpKey);
  EXPECT_NE(out.str().find("#   /games/odd?up??name\n"), std::string::npos) << out.str();
  const std::vector<ScriptBatch> batches = {{"idle:1", "up"}};
  EXPECT_EQ(ParseScript(out.str()), batches);
}

TEST(RecordedPlay, AFailedWriteIsReportedOnceAndNothingIsWrittenAfterIt) {
  std::string written;
  int failures = 0, writes = 0;
  // The sink takes the heading and one key line, then fails like a full disk.
  PlayRecorder recorder(
      [&](std::string_view text) {
        if (++writes > 2) return false;
        written += text;
        return true;
      },
      "/games", [&] { ++failures; });
  recorder.KeyRead(kUpKey);
  EXPECT_TRUE(recorder.Complete());
  for (int i = 0; i < 3; ++i) recorder.KeyRead(kDownKey);
  EXPECT_FALSE(recorder.Complete());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(writes, 3) << "nothing is tried after the first failure";
  EXPECT_EQ(ParseScript(written), (std::vector<ScriptBatch>{{"idle:0", "up"}}));
}

TEST(RecordedPlay, TheRecordingFileIsARegularFileAndAFailedStartRemovesOnlyItsOwn) {
  const std::string dir = MakeScratchDir("recording-file");
  const std::string fifo = dir + "/play.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string problemEnd;
  };
  const Case refused[] = {{fifo, ": it is a FIFO; a recording is a regular file"},
                          {"/dev/null", ": it is a device; a recording is a regular file"},
                          {dir, ": Is a directory"}};
  for (const Case& c : refused) {
    RecordingFile file(c.path);
    EXPECT_EQ(file.Problem(), "cannot write --record " + c.path + c.problemEnd);
  }
  // A file that was there before keeps its bytes when the start fails; one made goes again.
  WriteWholeFile(dir + "/old.txt", "an older play\n");
  RecordingFile(dir + "/old.txt").Abandon();
  EXPECT_EQ(ReadWholeFile(dir + "/old.txt"), "an older play\n");
  {
    RecordingFile made(dir + "/new.txt");
    ASSERT_EQ(made.Problem(), "");
    made.Abandon();
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/new.txt"));
}

TEST(RecordedPlay, AWriteToAFullFileFails) {
  // The file size limit fails a write past it (EFBIG) as a full disk does (ENOSPC).
  const std::string path = MakeScratchDir("recording-full") + "/play.txt";
  RecordingFile file(path);
  ASSERT_EQ(file.Problem(), "");
  ASSERT_TRUE(file.Start());
  EXPECT_TRUE(file.Append("# heading\n"));
  auto* const oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool appended = file.Append("idle:0 up\nidle:3 down\n");
  const int error = errno;
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(appended);
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(file.Finish());
}

// The runner's answers to the game's key polls, written down by the same recorder the window
// program uses.
std::string RecordReplay(const std::string& script, std::string& hashLine) {
  std::ostringstream recorded;
  PlayRecorder recorder(recorded, GLIMMER_DATA_DIR);
  OnKeyRead = [&](const std::string& key) { recorder.KeyRead(key); };
  const ReplayResult result =
      RunReplay(ParseScript(script), GLIMMER_DATA_DIR, MakeScratchDir("recorded-play"));
  OnKeyRead = nullptr;
  EXPECT_EQ(result.status, 0);
  hashLine = result.hashLine;
  std::string text = recorded.str();
  EXPECT_NE(text.find("#   " GLIMMER_DATA_DIR "\n"), std::string::npos) << text;
  EXPECT_TRUE(ScriptError(text).empty()) << "the heading is a comment";
  return text.substr(text.find("\nidle:") + 1);  // past the heading comment
}

TEST(RecordedPlay, TheRunnerTakesEachKeyAfterItsIdlePollsAndARecordingOfThatPlayIsTheSame) {
  // Title page, two steps, the menu, Status and back: every key waits its own number of polls.
  const std::string script =
      "idle:4 enter\nidle:0 right\nidle:7 down\nidle:2 space\nidle:1 down\nidle:3 space\n"
      "idle:5 esc\n";
  std::string hashLine;
  EXPECT_EQ(RecordReplay(script, hashLine), script);
  EXPECT_EQ(hashLine, DisplayHashLine()) << "the hash is of the display the run ended on";
  EXPECT_EQ(hashLine.size(), std::string("frame hash: 0123456789abcdef\n").size());

  // The same keys without idle tokens reach the same picture; a different play does not.
  std::string plainHash, otherHash;
  RecordReplay("enter\nright\ndown\nspace\ndown\nspace\nesc\n", plainHash);
  RecordReplay("enter\nright\ndown\nspace\ndown\nspace\n", otherHash);
  EXPECT_EQ(plainHash, hashLine);
  EXPECT_NE(otherHash, hashLine);
}

}  // namespace
