// The window program's settings for one run, in a settings folder of the test's own: the command
// line over the file, only what changed in play saved over the file's own choices, a file with a
// mistake never saved over, a folder that cannot be written said in one line, and the mappings
// files found.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/window/window_settings.h"
#include "platform/sdl/settings.h"
#include "platform/sdl/settings_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Builds RunSettings on real files and checks what is in force, reported and written back. The
// constructor reads the file and lays the given options over it; Save then writes only what
// differs from the settings the run began with, or from those passed to Started once the window is
// open. The fixture's folder and the file must therefore be in place before a RunSettings is made.
// WithChanges is tested alone as the same kind of merge, over the file, a before and an after.
// KeysOf and PadOf return references, so a test can assign through them.
Names& KeysOf(Settings& s, GameInput input) { return s.keys[static_cast<int>(input)]; }
Names& PadOf(Settings& s, GameInput input) { return s.pad[static_cast<int>(input)]; }

// The settings of one run, in a settings folder of the test's own.
class RunSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = MakeScratchDir("run-settings");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    path_ = config_ + "/glimmerbrand/settings.toml";
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  // The folder comes into being only here, so a test that does not call this starts without a
  // settings file; a second call replaces the text.
  void File(const std::string& text) {
    fs::create_directories(config_ + "/glimmerbrand");
    WriteWholeFile(path_, text);
  }
  std::string config_, path_;
};

TEST_F(RunSettingsTest, TheCommandLineGoesOverTheFileForItsRunOnly) {
  File("[window]\nfullscreen = true\nscale = 2\naspect = \"square\"\ninteger_scale = true\n");
  struct Case {
    const char* what;
    // Sets a value together with its given flag, speak excepted. Without the flag the file's value
    // stays, as the first case shows.
    std::function<void(WindowOptions&)> options;
    WindowSettings inForce;
  };
  const Case cases[] = {
      {"none given", [](WindowOptions&) {}, {true, 2, true, true, 0, 0}},
      {"--scale",
       [](WindowOptions& o) { o.scale = 3, o.given.scale = true; },
       {true, 3, true, true, 0, 0}},
      {"--aspect 4:3",
       [](WindowOptions& o) { o.squarePixels = false, o.given.aspect = true; },
       {true, 2, false, true, 0, 0}},
      {"--fullscreen and --integer-scale given as the file has them",
       [](WindowOptions& o) {
         o.fullscreen = o.integerScale = true;
         o.given.fullscreen = o.given.integerScale = true;
       },
       {true, 2, true, true, 0, 0}},
      {"--speak", [](WindowOptions& o) { o.speak = true; }, {true, 2, true, true, 0, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowOptions options;
    c.options(options);
    const RunSettings run(options);
    EXPECT_EQ(run.InForce().window, c.inForce);
    EXPECT_EQ(run.Path(), path_);
    EXPECT_TRUE(run.Report().starts_with("# settings file: " + path_ + "\n[window]\n"));
  }
}

TEST_F(RunSettingsTest, OnlyWhatChangedInPlayIsSavedOverTheFilesOwnChoices) {
  File("[window]\nscale = 2\n[keys]\nup = [\"W\"]\n");
  WindowOptions options;
  options.fullscreen = options.given.fullscreen = true;  // for this run only
  RunSettings run(options);
  Settings start = run.InForce();
  start.window.width = 640, start.window.height = 480;  // as the window opened
  // Makes 640 by 480 part of the starting point, so the opened window's own size does not count as
  // a change in play.
  run.Started(start);
  run.Save(start);
  EXPECT_EQ(ReadWholeFile(path_), "[window]\nscale = 2\n[keys]\nup = [\"W\"]\n")
      << "nothing changed: the file is left as the player wrote it";

  Settings now = start;
  KeysOf(now, GameInput::kDown) = {"S"};
  // The scale goes from 2 to 0, its default: a change back to a default must be saved as well, not
  // taken for an unset field.
  now.window.width = 800, now.window.height = 600, now.window.scale = 0;
  run.Save(now);
  const Settings saved = ReadSettingsFile(path_).settings;
  // Fullscreen is true in both start and now, so it is no change and the file keeps its own value.
  EXPECT_FALSE(saved.window.fullscreen) << "--fullscreen was for its run";
  EXPECT_EQ(saved.window.scale, 0);
  EXPECT_EQ(saved.window.width, 800);
  EXPECT_EQ(KeysOf(const_cast<Settings&>(saved), GameInput::kUp), Names{"W"});
  EXPECT_EQ(KeysOf(const_cast<Settings&>(saved), GameInput::kDown), Names{"S"});
}

TEST_F(RunSettingsTest, AFileWithAMistakeIsNeverSavedOver) {
  const std::string text = "[window]\nscale = 99\n";
  File(text);
  testing::internal::CaptureStderr();
  RunSettings run{WindowOptions{}};
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "glimmerbrand: " + path_ +
                      ":2: window.scale: 99 is not 0 or 1 to 8; the default 0 is used\n");
  Settings now = run.InForce();
  // A real change is needed: with none, Save would have nothing to write and the file would stay
  // as it was for that reason alone.
  now.window.fullscreen = true;
  testing::internal::CaptureStderr();
  run.Save(now);
  run.Save(now);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "glimmerbrand: the settings changed in play are not saved: " + path_ +
                " is left as it is until its mistakes are mended\n")
      << "said once";
  EXPECT_EQ(ReadWholeFile(path_), text);
}

TEST_F(RunSettingsTest, AFolderThatCannotBeWrittenIsSaidAndThePlayGoesOn) {
  // A folder the game may not write: read-only to a player; the superuser may write any folder
  // but none in /proc.
  std::string config = config_ + "/read-only";
  fs::create_directories(config);
  ::chmod(config.c_str(), 0555);
  if (::geteuid() == 0) config = "/proc/self";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  RunSettings run{WindowOptions{}};
  Settings now = run.InForce();
  now.window.integerScale = true;
  testing::internal::CaptureStderr();
  run.Save(now);
  const std::string said = testing::internal::GetCapturedStderr();
  ::chmod((config_ + "/read-only").c_str(), 0755);
  // Only the beginning is compared, because the system's reason at the end may differ between the
  // two folders.
  EXPECT_TRUE(said.starts_with("glimmerbrand: cannot save the settings in " + config +
                               "/glimmerbrand/settings.toml: "))
      << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
}

TEST_F(RunSettingsTest, AFileWhereTheFolderGoesIsSaidAndNeverReplaced) {
  // With a file in the folder's place the lookup fails with Not a directory rather than a missing
  // file, so the settings count as unreadable, and Save holds back as it does for a mistake.
  WriteWholeFile(config_ + "/glimmerbrand", "a file where the folder goes");
  testing::internal::CaptureStderr();
  RunSettings run{WindowOptions{}};
  Settings now = run.InForce();
  now.window.integerScale = true;
  run.Save(now);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "glimmerbrand: " + path_ +
                ": cannot be read (Not a directory); the defaults are used for every setting\n"
                "glimmerbrand: the settings changed in play are not saved: " +
                path_ + " is left as it is until its mistakes are mended\n");
  EXPECT_EQ(ReadWholeFile(config_ + "/glimmerbrand"), "a file where the folder goes");
}

TEST_F(RunSettingsTest, MappingsComeFromTheNamedFileAndBesideTheSettings) {
  File("[pad]\nmappings = \"pads.txt\"\n");
  // A relative name is taken from the settings folder, and it is listed though the test never
  // creates pads.txt.
  EXPECT_EQ(RunSettings{WindowOptions{}}.MappingFiles(),
            std::vector<std::string>{config_ + "/glimmerbrand/pads.txt"});
  WriteWholeFile(config_ + "/glimmerbrand/gamecontrollerdb.txt", "");
  // An absolute name is kept as it stands, and the named file comes before the one found beside
  // the settings.
  File("[pad]\nmappings = \"/srv/pads.txt\"\n");
  EXPECT_EQ(
      RunSettings{WindowOptions{}}.MappingFiles(),
      (std::vector<std::string>{"/srv/pads.txt", config_ + "/glimmerbrand/gamecontrollerdb.txt"}));
}

TEST(WithChanges, TakesOnlyTheFieldsThatChanged) {
  Settings file = DefaultSettings();
  file.window.scale = 2;
  KeysOf(file, GameInput::kUp) = {"W"};
  Settings before = file;
  before.window.fullscreen = true;  // a command line's
  Settings after = before;
  after.window.integerScale = true;
  PadOf(after, GameInput::kShop) = {"x"};
  // Fullscreen is true in before and after, so the file's own value stays; integerScale and the
  // shop button differ, so they are taken.
  const Settings merged = WithChanges(file, before, after);
  Settings expected = file;
  expected.window.integerScale = true;
  PadOf(expected, GameInput::kShop) = {"x"};
  EXPECT_EQ(merged, expected);
  EXPECT_EQ(WithChanges(file, before, before), file);
}

}  // namespace
