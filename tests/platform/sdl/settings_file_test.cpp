// The window's settings file without a window: where it is, a table of files against what is in
// force and what is said about them, and the file written back whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/settings.h"
#include "platform/sdl/settings_file.h"
#include "platform/sdl/settings_path.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Checks the settings file from end to end: where it lives, how its text becomes Settings, and how
// Settings become a file again. The parsing tests hand text straight to ParseSettings, while the
// later ones go through real files in scratch folders with ReadSettingsFile and WriteSettingsFile.
// Expected values start from DefaultSettings and are changed in place, for which KeysOf and PadOf
// return references into the per-input lists. The problems and the writable flag are checked along
// with the settings, since they tell the caller what to say and whether the file may be replaced.
Names& KeysOf(Settings& s, GameInput input) { return s.keys[static_cast<int>(input)]; }
Names& PadOf(Settings& s, GameInput input) { return s.pad[static_cast<int>(input)]; }

TEST(SettingsFolder, FollowsTheXdgRules) {
  struct Case {
    const char* what;
    const char* xdg;
    const char* home;
    std::string folder;
  };
  // A variable counts only when it holds an absolute path. With "conf" and "/home/brek" the first
  // is passed over and the home folder is used; with "conf" and "brek" both fail and the answer is
  // an empty string.
  const Case cases[] = {
      {"XDG_CONFIG_HOME first", "/srv/conf", "/home/brek", "/srv/conf/glimmerbrand"},
      {"then HOME/.config", nullptr, "/home/brek", "/home/brek/.config/glimmerbrand"},
      {"an empty variable counts as unset", "", "/home/brek", "/home/brek/.config/glimmerbrand"},
      {"a relative one is ignored", "conf", "/home/brek", "/home/brek/.config/glimmerbrand"},
      {"no absolute home, no folder", "conf", "brek", ""},
      {"nothing at all", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The third argument is the same Windows folder in every row and must not show up in any
    // result, not even when the other two are unusable.
    EXPECT_EQ(SettingsFolder(c.xdg, c.home, "C:\\Users\\brek\\AppData\\Roaming"), c.folder);
  }
  EXPECT_EQ(SettingsFileIn("/srv/conf/glimmerbrand"), "/srv/conf/glimmerbrand/settings.toml");
  EXPECT_EQ(FileInFolder("/c/glimmerbrand", "pads.txt"), "/c/glimmerbrand/pads.txt");
  // No folder gives no file name, rather than "/settings.toml" at the root of the disk.
  // WriteSettingsFile answers that empty path with a message of its own.
  EXPECT_EQ(SettingsFileIn(""), "");
}

// One file's text against the settings in force and the lines said about it.
struct FileCase {
  const char* what;
  std::string text;
  std::function<void(Settings&)> expect;  // the defaults changed as the file should change them
  std::vector<std::string> problems;      // after "glimmerbrand: settings.toml:"
};

TEST(SettingsFile, EachMistakeCostsItsOwnFieldAndIsSaidOnceWithItsLineAndDefault) {
  // For rows where nothing in the text may change the settings, leaving the plain defaults as the
  // expected result.
  const auto none = [](Settings&) {};
  const FileCase cases[] = {
      {"empty", "", none, {}},
      {"every field",
       "[window]\nfullscreen = true\nscale = 2\naspect = \"square\"\ninteger_scale = true\n"
       "width = 700\nheight = 500\nspeak = true\n[keys]\nright = [\"D\", \"right\"]\nconfirm = []\n"
       "[pad]\nselect = [\"x\"]\nshop = [\"leftshoulder\", \"Y\"]\nmappings = \"pads.txt\"\n",
       [](Settings& s) {
         // The values are given by position, so they must follow the order of the window struct's
         // members; a member added in the middle would shift those after it.
         s.window = {true, 2, true, true, 700, 500, true};
         // The file says "right" and the settings hold "Right": names match in any case but are
         // kept in one spelling. The pad's "Y" becomes "y" in the same way.
         KeysOf(s, GameInput::kRight) = {"D", "Right"};
         // An empty list is a choice, not a gap: confirm ends up with no keys instead of getting
         // its defaults back.
         KeysOf(s, GameInput::kConfirm) = {};
         PadOf(s, GameInput::kSelect) = {"x"};
         PadOf(s, GameInput::kShop) = {"leftshoulder", "y"};
         s.mappings = "pads.txt";
       },
       {}},
      {"scale 0 and no size are the defaults' own",
       "[window]\nscale = 0\nwidth = 0\nheight = 0\n",
       none,
       {}},
      {"fullscreen not a boolean",
       "[window]\nfullscreen = \"yes\"\nscale = 3\n",
       [](Settings& s) { s.window.scale = 3; },
       {"2: window.fullscreen: must be true or false; the default false is used"}},
      {"scale too large",
       "[window]\nscale = 9\n",
       none,
       {"2: window.scale: 9 is not 0 or 1 to 8; the default 0 is used"}},
      {"scale below 0",
       "\n[window]\nscale = -1\n",
       none,
       {"3: window.scale: -1 is not 0 or 1 to 8; the default 0 is used"}},
      {"scale not whole",
       "[window]\nscale = 2.5\n",
       none,
       {"2: window.scale: must be a whole number, 0 or 1 to 8; the default 0 is used"}},
      {"aspect unknown",
       "[window]\naspect = \"16:9\"\n",
       none,
       {"2: window.aspect: must be \"4:3\" or \"square\"; the default \"4:3\" is used"}},
      {"integer_scale a number",
       "[window]\ninteger_scale = 1\n",
       none,
       {"2: window.integer_scale: must be true or false; the default false is used"}},
      {"width too small, height too large",
       "[window]\nwidth = 100\nheight = 99999\n",
       none,
       {"2: window.width: 100 is not 0 or 320 to 16384; the default 0 is used",
        "3: window.height: 99999 is not 0 or 200 to 16384; the default 0 is used"}},
      {"an unknown key name",
       "[keys]\nright = [\"D\", \"Rihgt\"]\nup = [\"W\"]\n",
       [](Settings& s) { KeysOf(s, GameInput::kUp) = {"W"}; },
       {"2: keys.right: no key is called \"Rihgt\"; the default [Right, Keypad 6] is used"}},
      {"keys not a list",
       "[keys]\nright = \"D\"\n",
       none,
       {"2: keys.right: must be a list of key names; the default [Right, Keypad 6] is used"}},
      {"a key not a name",
       "[keys]\nback = [27]\n",
       none,
       {"2: keys.back: each key must be a name in quotes; the default [Escape] is used"}},
      {"an unknown pad button",
       "[pad]\nselect = [\"z\"]\n",
       none,
       {"2: pad.select: no pad button is called \"z\"; the default [a] is used"}},
      {"the settings screen's own button",
       "[pad]\nshop = [\"back\"]\n",
       none,
       {"2: pad.shop: no pad button is called \"back\"; the default [y] is used"}},
      {"mappings not a name",
       "[pad]\nmappings = 5\n",
       none,
       {"2: pad.mappings: must be a file name in quotes; none is used"}},
      {"an unknown field",
       "[window]\nscael = 2\n[sound]\nvolume = 3\n",
       none,
       {"2: window.scael: no such setting; it is ignored",
        "3: sound: no such setting; it is ignored"}},
      {"a key given to two inputs stays with the first",
       "[keys]\nup = [\"W\", \"Space\"]\nselect = [\"Space\", \"E\"]\n",
       [](Settings& s) {
         KeysOf(s, GameInput::kUp) = {"W", "Space"};
         // Only the repeated Space is dropped, so select keeps E and does not fall back to its
         // defaults.
         KeysOf(s, GameInput::kSelect) = {"E"};
       },
       {"3: keys.select: \"Space\" is up's already; it is left out here"}},
      {"an input left to its defaults gives up a key the file gives another",
       "[keys]\nselect = [\"Return\"]\n[pad]\nshop = [\"a\"]\n",
       [](Settings& s) {
         // Return is taken from confirm, which the file does not mention, and confirm keeps Keypad
         // Enter. The file itself names no key twice, so no problem is expected.
         KeysOf(s, GameInput::kSelect) = {"Return"};
         KeysOf(s, GameInput::kConfirm) = {"Keypad Enter"};
         PadOf(s, GameInput::kShop) = {"a"};
         // The a button is select's whole default on the pad, so giving it to shop leaves select
         // with none.
         PadOf(s, GameInput::kSelect) = {};
       },
       {}},
      {"a table that is none",
       "window = 3\n",
       none,
       {"1: window: must be a table ([window]); the defaults are used for it"}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsRead read = ParseSettings("settings.toml", c.text);
    Settings expected = DefaultSettings();
    c.expect(expected);
    // Compares the settings as they would be written out, so only what SettingsText puts in the
    // file is covered here.
    EXPECT_EQ(SettingsText(read.settings), SettingsText(expected));
    std::vector<std::string> problems;
    // The prefix repeats the name passed to ParseSettings. Whole lists are compared, so the order
    // of the problems counts too.
    for (const std::string& p : c.problems) problems.push_back("glimmerbrand: settings.toml:" + p);
    EXPECT_EQ(read.problems, problems);
    EXPECT_EQ(read.writable, c.problems.empty()) << "a file with a mistake is never rewritten";
  }
}

TEST(SettingsFile, NotTomlGivesTheDefaultsAndTheParsersLine) {
  const SettingsRead read = ParseSettings("s.toml", "[window]\nscale = 2\n[keys\nup = 1\n");
  EXPECT_EQ(read.settings, DefaultSettings());
  // Stops the test here on a wrong count, because the lines below read problems[0].
  ASSERT_EQ(read.problems.size(), 1u);
  // Only the start and the end of the message are checked, since the words between the brackets
  // come from the parser.
  EXPECT_TRUE(read.problems[0].starts_with("glimmerbrand: s.toml:3: not TOML ("))
      << read.problems[0];
  EXPECT_TRUE(read.problems[0].ends_with("); the defaults are used for every setting"));
  EXPECT_FALSE(read.writable);
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  Settings s = DefaultSettings();
  // The last member, speak, is left out and takes its default.
  s.window = {true, 4, true, false, 1024, 768};
  // Both characters have a meaning inside a quoted TOML string, so they survive only if the writer
  // escapes them. The mappings name below tests the same in a longer text.
  KeysOf(s, GameInput::kLeft) = {"\\", "\""};  // SDL's names for the backslash and quote keys
  // The empty list has to be written out as such; if it were skipped, reading would bring the
  // default keys back.
  KeysOf(s, GameInput::kShop) = {};
  PadOf(s, GameInput::kConfirm) = {"x", "rightshoulder"};
  s.mappings = "my \"pads\"\\db.txt";
  const SettingsRead read = ParseSettings("s.toml", SettingsText(s));
  EXPECT_EQ(read.problems, std::vector<std::string>{});
  EXPECT_EQ(read.settings, s);
}

TEST(SettingsFile, OnlyARegularFileIsReadAndAMissingOneIsTheDefaults) {
  const std::string dir = MakeScratchDir("settings-kinds");
  // A missing file is no mistake: found is false, but writable stays true so that a first save can
  // create it.
  const SettingsRead missing = ReadSettingsFile(dir + "/settings.toml");
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(missing.writable);
  EXPECT_TRUE(missing.problems.empty());
  EXPECT_EQ(missing.settings, DefaultSettings());

  fs::create_directories(dir + "/folder/settings.toml");
  // Nothing opens the other end of this FIFO, so an ordinary blocking open for reading would hang
  // the test.
  ASSERT_EQ(::mkfifo((dir + "/settings.fifo").c_str(), 0600), 0);
  // 70 * 1024 is 71680 bytes, above the limit of 65536. The text is one long TOML comment, so its
  // length is the only reason to refuse it.
  WriteWholeFile(dir + "/long.toml", std::string(70 * 1024, '#'));
  struct Case {
    std::string path, said;
  };
  const Case cases[] = {
      {dir + "/folder/settings.toml", "is a directory, not a settings file"},
      {dir + "/settings.fifo", "is a FIFO, not a settings file"},  // never waited on
      {dir + "/long.toml", "is longer than 64 KB, too long for a settings file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SettingsRead read = ReadSettingsFile(c.path);
    EXPECT_TRUE(read.found);
    // Something already stands at this path, so the defaults now in force must not be saved over
    // it.
    EXPECT_FALSE(read.writable);
    EXPECT_EQ(read.settings, DefaultSettings());
    EXPECT_EQ(read.problems, std::vector<std::string>{"glimmerbrand: " + c.path + ": " + c.said +
                                                      "; the defaults are used for every setting"});
  }
}

TEST(SettingsFile, IsWrittenWholeThroughAStagedFileOrNotAtAll) {
  const std::string dir = MakeScratchDir("settings-write");
  const std::string path = dir + "/config/glimmerbrand/settings.toml";
  Settings s = DefaultSettings();
  s.window.scale = 2;
  EXPECT_EQ(WriteSettingsFile(path, s), "") << "the folders are made";
  EXPECT_EQ(ReadSettingsFile(path).settings, s);
  EXPECT_TRUE(ReadWholeFile(path).starts_with("# Glimmerbrand's window settings"));
  // Counts the entries of the folder: the settings file must be the only one once the write is
  // done.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()),
      1)
      << "no staged file is left beside it";

  // A folder that cannot be made (a file in its place), and a file that cannot be replaced (a
  // folder in its place): the reason, nothing left behind, nothing else touched.
  WriteWholeFile(dir + "/blocked", "mine");
  EXPECT_NE(WriteSettingsFile(dir + "/blocked/glimmerbrand/settings.toml", s), "");
  EXPECT_EQ(ReadWholeFile(dir + "/blocked"), "mine");
  // The entry inside keeps the folder from being empty, so it can be neither replaced by a file
  // nor simply removed.
  fs::create_directories(dir + "/taken/settings.toml/inside");
  EXPECT_NE(WriteSettingsFile(dir + "/taken/settings.toml", s), "");
  // The one entry left is the settings.toml folder itself; a second would be a staged file that
  // the failed write had left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/taken"), fs::directory_iterator()), 1);
  EXPECT_EQ(WriteSettingsFile("", s),
            "there is no settings folder (neither XDG_CONFIG_HOME nor HOME is set)");
}

TEST(SettingsFile, AFolderThatMayNotBeWrittenIsSaidAndLeftAlone) {
  // Permission bits do not hold the superuser back, so the write below would succeed and the test
  // would fail for no good reason.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any folder";
  const std::string dir = MakeScratchDir("settings-read-only");
  WriteWholeFile(dir + "/settings.toml", "[window]\nscale = 2\n");
  ::chmod(dir.c_str(), 0555);
  Settings s = DefaultSettings();
  // An EXPECT and not an ASSERT, so that the permissions are restored below even if this fails.
  // The defaults in s have scale 0 while the file says 2, so a write that got through would show
  // in the final comparison.
  EXPECT_NE(WriteSettingsFile(dir + "/settings.toml", s), "");
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(ReadWholeFile(dir + "/settings.toml"), "[window]\nscale = 2\n");
}

}  // namespace
