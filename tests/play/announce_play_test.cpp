// The runner's transcripts of two recorded plays, compared with the ones checked in beside their
// scripts: the island walk and the speech tour (the king, the advisor, Status, the shop, Quit).
// A play's frames, its hash and its console are the same with a transcript and without one.
// After a change to what the game announces, write them again with (from the top, for each NAME)
//   glimmerbrand-replay --data data --out /tmp/play --announce tests/play/NAME.announce.txt
//   tests/play/NAME.txt
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/play_support.h"
#include "support/child_process.h"

namespace {

const std::string kPlays = std::string(GLIMMER_SOURCE_DIR) + "/tests/play/";

ChildRun Replay(const std::string& play, std::vector<std::string> options) {
  std::vector<std::string> arguments = {"--data", GLIMMER_DATA_DIR, "--out",
                                        MakeScratchDir("announce-play") + "/out", "--hash"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(kPlays + play + ".txt");
  return RunChild(GLIMMER_REPLAY, arguments);
}

class RecordedPlayTranscript : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordedPlayTranscript, IsTheOneCheckedInAndChangesNoFrame) {
  const std::string play = GetParam();
  const std::string golden = ReadWholeFile(kPlays + play + ".announce.txt");
  ASSERT_FALSE(golden.empty());

  const std::string transcript = MakeScratchDir("transcript") + "/heard.txt";
  const ChildRun toFile = Replay(play, {"--announce", transcript});
  const ChildRun plain = Replay(play, {});
  const ChildRun toStdout = Replay(play, {"--announce", "-"});
  for (const ChildRun* run : {&toFile, &plain, &toStdout}) {
    EXPECT_EQ(run->status, 0) << run->err;
    EXPECT_EQ(run->err, "");
  }
  EXPECT_EQ(ReadWholeFile(transcript), golden);
  // The same frame hash and console text with or without a listener.
  EXPECT_NE(plain.out.find("frame hash: "), std::string::npos);
  EXPECT_EQ(toFile.out, plain.out);
  EXPECT_EQ(toStdout.out, golden + plain.out);
}

INSTANTIATE_TEST_SUITE_P(Plays, RecordedPlayTranscript,
                         ::testing::Values("island_walk", "speech_tour"));

TEST(RecordedPlayTranscript, TheTourIsHeardAsItGoes) {
  const std::string heard = ReadWholeFile(kPlays + "speech_tour.announce.txt");
  // Lines the golden file must hold, in this order: the tour reached every place it claims to.
  const char* const inOrder[] = {
      " Press any key to start.\n",
      " Gwendor\n",
      " Castle Gwendor\n",
      " Someone stands in the way.\n",
      " > Talk\n",
      " King: Ah, Brek! Welcome to Castle Gwendor, my boy.\n",
      " King: Go now, with the blessing of all Gwendor.\n",
      " Advisor: Greetings, Master Brek. I am the king's advisor.\n",
      " > Status\n",
      " Gold: 100\n",
      " Welcome to the Magic Shop.\n",
      " Brek, You need 10 More experance points to reach\n",
      " > Exit\n",
      " > Quit\n",
      " Thanks for Playing Glimmerbrand!\n",
      " Press any key.\n",
  };
  size_t at = 0;
  for (const char* line : inOrder) {
    const size_t found = heard.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found + 1;
  }
  // Walking against the king twice is said once, and against the advisor once.
  size_t blocked = 0;
  for (size_t i = heard.find("Someone stands"); i != std::string::npos;
       i = heard.find("Someone stands", i + 1)) {
    ++blocked;
  }
  EXPECT_EQ(blocked, 2u);
}

TEST(RecordedPlayTranscript, AnUnwritableTranscriptStopsTheRunnerBeforeThePlay) {
  const std::string dir = MakeScratchDir("no-transcript");
  const ChildRun run = Replay("island_walk", {"--announce", dir + "/missing/heard.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "glimmerbrand-replay: cannot use --announce " + dir +
                         "/missing/heard.txt: No such file or directory\n");
}

}  // namespace
