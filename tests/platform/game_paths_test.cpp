// Game names ("maps\gwendor.map") found on the host in any letter case, the current directory
// that ChangeDirectory moves, and the errors for names that lead nowhere.
#include <filesystem>

#include "platform/directories.h"
#include "platform/file_fixture.h"
#include "platform/files.h"
#include "platform/game_paths.h"
#include "platform/read_field.h"
#include "platform/runtime_reset.h"

namespace fs = std::filesystem;

namespace {

// Looks up game names in a small directory tree whose real names are in mixed case. SetUp gives
// each file its own number, so FirstNumber shows by the value it reads which file a name led to.
// The current directory is shared state: ChangeDirectory moves it, later names start from it, and
// ResetFiles returns it to the scratch directory.
class GamePathsTest : public FileServicesTest {
 protected:
  void SetUp() override {
    FileServicesTest::SetUp();
    fs::create_directories(dir_ + "/MAPS");
    fs::create_directories(dir_ + "/Tiles");
    Put("MAPS/Gwendor.MAP", "42");
    Put("Tiles/hero.mdt", "7");
  }
  int16_t FirstNumber(std::string_view name) {
    OpenInput(name, 1);
    int16_t value = 0;
    ReadField(1, value);
    // Closing frees channel 1, so one test can call this several times.
    CloseFile(1);
    return value;
  }
};

TEST_F(GamePathsTest, NamesMatchWithoutRegardToCase) {
  // The result carries the host's spelling, not the one asked for.
  EXPECT_EQ(ResolveGamePath("maps\\gwendor.map"), dir_ + "/MAPS/Gwendor.MAP");
  EXPECT_EQ(ResolveGamePath("Maps/GWENDOR.map"), dir_ + "/MAPS/Gwendor.MAP");
  EXPECT_EQ(ResolveGamePath("tiles\\..\\maps\\.\\gwendor.map"), dir_ + "/MAPS/Gwendor.MAP");
  EXPECT_EQ(FirstNumber("maps\\gwendor.map"), 42);
  // A missing file and a missing directory both give an empty result here; only opening tells them
  // apart, with 53 and 76.
  EXPECT_EQ(ResolveGamePath("maps\\castle1.map"), "");
  EXPECT_EQ(ResolveGamePath("dungeon\\gwendor.map"), "");
}

TEST_F(GamePathsTest, ExactNameWinsThenTheFirstInByteOrder) {
  // These are three separate files only where the host's file system tells upper from lower case.
  Put("a.txt", "1");
  Put("A.TXT", "2");
  Put("A.txt", "3");
  EXPECT_EQ(FirstNumber("a.txt"), 1);
  EXPECT_EQ(FirstNumber("A.TXT"), 2);
  EXPECT_EQ(FirstNumber("a.TXT"), 2);  // "A.TXT" < "A.txt" < "a.txt"
}

TEST_F(GamePathsTest, OpenErrors) {
  struct Case {
    std::string name;
    int code;
  };
  const Case cases[] = {
      {"maps\\castle1.map", 53},
      {"dungeon\\gwendor.map", 76},
      {"maps\\gwendor.map\\x", 76},  // a file is no directory
      {"maps", 75},
      {"maps\\", 75},  // a directory is no file
      {"", 64},
      {"a*.map", 64},
      {"a?.map", 64},
      {"a<b", 64},
      {"a>b", 64},
      {"a|b", 64},
      {"a\"b", 64},
      {std::string("a\0b", 3), 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExitStatus([&] { OpenInput(c.name, 1); }), c.code) << c.name;
    // Frees the channel, so a name that opened against expectation does not disturb the next case.
    CloseFile();
  }
}

TEST_F(GamePathsTest, ChangeDirectoryIntoAndBack) {
  // A backslash at the end is accepted and does not show in the current directory.
  ChangeDirectory("tiles\\");
  EXPECT_EQ(CurrentDirectory(), dir_ + "/Tiles");
  EXPECT_EQ(FirstNumber("HERO.MDT"), 7);
  EXPECT_EQ(ExitStatus([] { OpenInput("maps\\gwendor.map", 1); }), 76) << "names are relative";
  ChangeDirectory("..");
  EXPECT_EQ(CurrentDirectory(), dir_);
  EXPECT_EQ(FirstNumber("maps\\gwendor.map"), 42);
  // One call may step into a directory and out again to its neighbour.
  ChangeDirectory("Tiles\\..\\MAPS");
  EXPECT_EQ(CurrentDirectory(), dir_ + "/MAPS");
}

TEST_F(GamePathsTest, ChangeDirectoryErrorsKeepTheDirectory) {
  struct Case {
    std::string path;
    int code;
  };
  const Case cases[] = {
      {"dungeon", 76}, {"maps\\gwendor.map", 76}, {"tiles\\deeper", 76}, {"", 64}, {"ti*es", 64}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExitStatus([&] { ChangeDirectory(c.path); }), c.code) << c.path;
    // "tiles\deeper" fails only at its second part, so the directory must not have moved into
    // Tiles by then.
    EXPECT_EQ(CurrentDirectory(), dir_);
  }
}

TEST_F(GamePathsTest, ResetClosesChannelsAndReturnsToStart) {
  ChangeDirectory("maps");
  // Channel 3 is left open so that ResetFiles has something to close; reading from it afterwards
  // must stop with 52.
  OpenInput("gwendor.map", 3);
  ResetFiles();
  EXPECT_EQ(CurrentDirectory(), dir_);
  int16_t value = 0;
  EXPECT_EQ(ExitStatus([&] { ReadField(3, value); }), 52);
  OpenInput("maps\\gwendor.map", 3);  // the channel is free again
}

}  // namespace
