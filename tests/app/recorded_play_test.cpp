// Recorded plays: the recorder's lines, the runner's idle: token that takes each key at the
// same point of the game, and the hash both programs print.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_fingerprint.h"
#include "app/frame_hash.h"
#include "app/key_script.h"
#include "app/play_recorder.h"
#include "app/runner/replay.h"
#include "app/window/recording_file.h"
#include "app/window/window_recording.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "support/test_support.h"

namespace {

// Feeds keys to the recorder and reads its text back through the script parser, so that writer and
// parser must agree. Each empty key counts as one idle poll; the next real key writes a line such
// as idle:2 up, and the count starts again at 0. Keys reach the recorder directly or through the
// process-wide OnKeyRead hook, which RecordReplay sets and clears around a replay and
// WindowRecording between Start and Finish. The two tests of failing writes lower the process's
// file size limit and ignore SIGXFSZ, so each must put both back before it ends.
TEST(RecordedPlay, EveryKeyStringHasATokenThatGivesItBack) {
  std::vector<std::string> keys;
  for (int code = 1; code < 256; ++code) keys.emplace_back(1, static_cast<char>(code));
  // The counter is an int because a uint8_t would wrap to 0 before reaching 256 and the loop would
  // not end.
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
  // 35 is the character code of #. Written as itself at the start of a line, it would make the
  // whole line a comment and lose the key.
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
    // A key after the token makes a full line. ScriptError must object to exactly those tokens
    // that IdleCount refuses, so the two checks cannot drift apart.
    EXPECT_EQ(ScriptError(std::string(c.token) + " up").empty(), c.count.has_value());
  }
}

TEST(RecordedPlay, TheHeadingSaysVersionDateAndFingerprintAndStaysAComment) {
  std::ostringstream out;
  PlayRecorder recorder(out, {"3.0.0", "0123456789ab", "2027-01-01"});
  recorder.KeyRead("");
  recorder.KeyRead(kUpKey);
  // rfind with start position 0 can match only at the very beginning, so 0 means the text opens
  // with the heading and npos means it does not.
  EXPECT_EQ(
      out.str().rfind("# A play recorded by glimmerbrand 3.0.0 on 2027-01-01, on the data with "
                      "fingerprint 0123456789ab.\n",
                      0),
      0u)
      << out.str();
  const std::vector<ScriptBatch> batches = {{"idle:1", "up"}};
  EXPECT_EQ(ParseScript(out.str()), batches);
}

TEST(RecordedPlay, TodaysHeadingIsADate) {
  const RecordingHeading heading = TodaysHeading("3.0.0", "0123456789ab");
  ASSERT_EQ(heading.date.size(), 10u) << heading.date;
  for (size_t i = 0; i < heading.date.size(); ++i) {
    const char c = heading.date[i];
    EXPECT_TRUE(i == 4 || i == 7 ? c == '-' : (c >= '0' && c <= '9')) << heading.date;
  }
  // With fixed width and the year first, plain string order is date order.
  EXPECT_GE(heading.date, "2026-01-01");
}

TEST(RecordedPlay, AFailedWriteIsReportedOnceAndNothingIsWrittenAfterIt) {
  std::string written;
  int failures = 0, writes = 0;
  // The sink takes the heading and one key line, then fails like a full disk.
  PlayRecorder recorder(
      [&](std::string_view text) {
        // The failing call is counted too: the heading is write 1, up is write 2 and the first
        // down is write 3, which fails. The other two downs must not reach the sink, so the count
        // stays at 3.
        if (++writes > 2) return false;
        written += text;
        return true;
      },
      RecordingHeading{"3.0.0", "0123456789ab", "2027-01-01"}, [&] { ++failures; });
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
  // Nothing reads this FIFO, so a plain open for writing would block for ever; the constructor has
  // to return with a problem instead.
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
  // The temporary lives only for this statement, so Abandon and the destructor have both run
  // before the text is read back. The constructor may not empty the file; that waits for Start.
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
  // SIGXFSZ ends the process by default; ignored, it lets the write return with EFBIG.
  auto* const oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // The heading takes 10 of the 16 bytes, leaving 6 for the 22 bytes appended below, so the append
  // crosses the limit. Only the soft limit is lowered, since a process without privilege could not
  // raise the hard one again.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The system may take the 6 bytes that fit and report success for them, so a false result here
  // means Append does not take a short write for a whole one.
  const bool appended = file.Append("idle:0 up\nidle:3 down\n");
  // Copied at once, because the calls that restore the limit and the handler may change errno.
  const int error = errno;
  // Restored before the checks: the limit covers every file the process writes, the test output
  // too if it goes to a file.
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
  PlayRecorder recorder(recorded, TodaysHeading("3.0.0", DataFingerprint(GLIMMER_DATA_DIR)));
  OnKeyRead = [&](const std::string& key) { recorder.KeyRead(key); };
  const ReplayResult result =
      RunReplay(ParseScript(script), GLIMMER_DATA_DIR, MakeScratchDir("recorded-play"));
  // The hook holds a reference to the local recorder, so it must be cleared before this function
  // returns; otherwise the next key poll would call into a destroyed object.
  OnKeyRead = nullptr;
  EXPECT_EQ(result.status, 0);
  hashLine = result.hashLine;
  std::string text = recorded.str();
  EXPECT_EQ(text.find(GLIMMER_DATA_DIR), std::string::npos) << "no path travels: " << text;
  EXPECT_NE(text.find(DataFingerprint(GLIMMER_DATA_DIR) + ".\n"), std::string::npos) << text;
  EXPECT_TRUE(ScriptError(text).empty()) << "the heading is a comment";
  // The match starts at the line break that ends the heading, so one more is the first key line.
  // Without a key line npos + 1 wraps to 0 and the whole text is returned.
  return text.substr(text.find("\nidle:") + 1);  // past the heading comment
}

TEST(RecordedPlay, TheRunnerTakesEachKeyAfterItsIdlePollsAndARecordingOfThatPlayIsTheSame) {
  // Title page, two steps, the menu, Status and back: every key waits its own number of polls.
  const std::string script =
      "idle:4 enter\nidle:0 right\nidle:7 down\nidle:2 space\nidle:1 down\nidle:3 space\n"
      "idle:5 esc\n";
  std::string hashLine;
  // The text comes back equal only if each key was held for exactly its count of empty polls, as
  // with idle:7 before down, and the count restarted after each key.
  EXPECT_EQ(RecordReplay(script, hashLine), script);
  // Read before the replays below, which draw their own pictures on the same display.
  EXPECT_EQ(hashLine, DisplayHashLine()) << "the hash is of the display the run ended on";
  EXPECT_EQ(hashLine.size(), std::string("frame hash: 0123456789abcdef\n").size());

  // The same keys without idle tokens reach the same picture; a different play does not.
  std::string plainHash, otherHash;
  RecordReplay("enter\nright\ndown\nspace\ndown\nspace\nesc\n", plainHash);
  RecordReplay("enter\nright\ndown\nspace\ndown\nspace\n", otherHash);
  EXPECT_EQ(plainHash, hashLine);
  EXPECT_NE(otherHash, hashLine);
}

TEST(KeyScript, ALineIsABatchOfItsTokensUnlessItIsBlankOrAComment) {
  struct Case {
    const char* line;
    std::optional<ScriptBatch> batch;
  };
  const Case cases[] = {
      {"up down", ScriptBatch{"up", "down"}},
      {" \tidle:3\t m  ", ScriptBatch{"idle:3", "m"}},
      {"snap:a\r", ScriptBatch{"snap:a"}},            // a line of a file written with CR LF
      {"up # more", ScriptBatch{"up", "#", "more"}},  // only a line's first token opens a comment
      {"", std::nullopt},
      {" \t ", std::nullopt},
      {"\r", std::nullopt},
      {"# up", std::nullopt},
      {"  #up", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LineBatch(c.line), c.batch);
  }
}

TEST(KeyScript, ARecordedKeyIsOneLineOfItsIdleCountAndItsToken) {
  EXPECT_EQ(RecordedKeyLine(0, kUpKey), "idle:0 up\n");
  EXPECT_EQ(RecordedKeyLine(12, "#"), "idle:12 char:35\n");
  EXPECT_EQ(RecordedKeyLine(70000, ScanKey(59)), "idle:70000 f1\n");
  EXPECT_EQ(ParseScript(RecordedKeyLine(5, "m")), (std::vector<ScriptBatch>{{"idle:5", "m"}}));
}

// Neither block calls Start or Finish, so the destructor does the abandoning, and each check of
// the outcome stands after the closing brace.
TEST(WindowRecording, ARecordingTheGameNeverStartedIsAbandoned) {
  const std::string dir = MakeScratchDir("window-recording-abandon");
  WriteWholeFile(dir + "/old.txt", "an older play\n");
  { WindowRecording kept(dir + "/old.txt"); }
  EXPECT_EQ(ReadWholeFile(dir + "/old.txt"), "an older play\n") << "a file found there stays";
  {
    WindowRecording made(dir + "/new.txt");
    ASSERT_EQ(made.Problem(), "");
    EXPECT_TRUE(std::filesystem::exists(dir + "/new.txt"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/new.txt")) << "a file this run made goes again";
}

TEST(WindowRecording, AStartedRecordingTakesEveryKeyUntilItFinishesWithTheGamesStatus) {
  const std::string dir = MakeScratchDir("window-recording-play");
  struct Case {
    int gameStatus;
  };
  for (const Case c : {Case{0}, Case{53}}) {
    SCOPED_TRACE(c.gameStatus);
    const std::string path = dir + "/play" + std::to_string(c.gameStatus) + ".txt";
    // This line would parse as a batch, so the single batch expected below also proves that Start
    // emptied the file.
    WriteWholeFile(path, "an older play that is replaced\n");
    WindowRecording recording(path);
    ASSERT_TRUE(recording.Start("/games"));
    ASSERT_TRUE(OnKeyRead);
    OnKeyRead("");
    OnKeyRead("");
    OnKeyRead(kUpKey);
    EXPECT_EQ(recording.Finish(c.gameStatus), c.gameStatus);
    EXPECT_FALSE(OnKeyRead) << "nothing is recorded after the end";
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.find("/games"), std::string::npos) << "no path travels: " << text;
    EXPECT_NE(text.find("fingerprint " + DataFingerprint("/games") + ".\n"), std::string::npos)
        << text;
    EXPECT_EQ(ParseScript(text), (std::vector<ScriptBatch>{{"idle:2", "up"}}));
  }
}

TEST(WindowRecording, AWriteThatFailsIsReportedOnceAndAWellEndedPlayEndsIncomplete) {
  const std::string dir = MakeScratchDir("window-recording-full");
  for (const int gameStatus : {0, 6}) {
    SCOPED_TRACE(gameStatus);
    const std::string path = dir + "/play" + std::to_string(gameStatus) + ".txt";
    WindowRecording recording(path);
    ASSERT_EQ(recording.Problem(), "");
    // The file size limit fails the heading's write (EFBIG), as a full disk would; the
    // captured line, shorter than the heading, still fits.
    auto* const oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // gtest captures standard error through a temporary file, so the size limit applies to it as
    // well, counted for that file alone.
    testing::internal::CaptureStderr();
    const bool started = recording.Start("/games");
    OnKeyRead(kUpKey);
    OnKeyRead(kDownKey);
    const int status = recording.Finish(gameStatus);
    const std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(started) << "the file could be emptied; only the writes failed";
    // A game error keeps its own status; a play that ended well says its recording is not whole.
    EXPECT_EQ(status, gameStatus == 0 ? kRecordingIncompleteStatus : gameStatus);
    // An exact match proves the single report, and strerror(EFBIG) in it shows that the error of
    // the failed write was kept until the message was made.
    EXPECT_EQ(said, "glimmerbrand: the recording " + path +
                        " is incomplete: " + std::strerror(EFBIG) + "\n");
  }
}

}  // namespace
