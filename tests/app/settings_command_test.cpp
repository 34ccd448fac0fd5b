// `glimmerbrand --settings` as a player runs it, with a settings folder of the test's own: a
// table of settings files against the settings it prints in force and the lines it says about
// them, the options over the file, and the file never touched by printing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* what;
  std::string file;                  // the settings file's text; "" for none at all
  std::vector<std::string> options;  // after --settings
  std::vector<std::string> printed;  // lines the settings in force must include
  std::string said;                  // standard error after "glimmerbrand: FILE", "" for nothing
  std::string note;                  // the comment line after the path
};

TEST(SettingsCommand, PrintsThePathAndTheSettingsInForce) {
  const std::string game = GLIMMER_GAME;
  if (game.empty()) GTEST_SKIP() << "the window program is not built";
  const Case cases[] = {
      {"no file",
       "",
       {},
       {"fullscreen = false", "scale = 0", "right = [\"Right\", \"Keypad 6\"]"},
       "",
       "# (not there yet: the defaults are in force)"},
      {"a valid file",
       "[window]\nfullscreen = true\nscale = 2\n[keys]\nright = [\"d\"]\n[pad]\nselect = [\"x\"]\n",
       {},
       {"fullscreen = true", "scale = 2", "right = [\"D\"]", "select = [\"x\"]"},
       "",
       ""},
      {"options over the file",
       "[window]\nscale = 2\naspect = \"square\"\n",
       {"--scale", "3", "--aspect", "4:3", "--integer-scale", "--fullscreen"},
       {"scale = 3", "aspect = \"4:3\"", "integer_scale = true", "fullscreen = true"},
       "",
       ""},
      {"a field out of range",
       "[window]\nscale = 12\nfullscreen = true\n",
       {},
       {"scale = 0", "fullscreen = true"},
       ":2: window.scale: 12 is not 0 or 1 to 8; the default 0 is used\n",
       "# (it has mistakes, told on standard error: defaults in their place)"},
      {"an unknown key name",
       "[keys]\nshop = [\"Emm\"]\n",
       {},
       {"shop = [\"M\"]"},
       ":2: keys.shop: no key is called \"Emm\"; the default [M] is used\n",
       "# (it has mistakes, told on standard error: defaults in their place)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string config = MakeScratchDir("settings-command");
    const std::string path = config + "/glimmerbrand/settings.toml";
    if (!c.file.empty()) {
      fs::create_directories(config + "/glimmerbrand");
      WriteWholeFile(path, c.file);
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::vector<std::string> arguments = {"--settings"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ChildRun run = RunChild(game, arguments, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("# settings file: " + path + "\n" + c.note +
                                    (c.note.empty() ? "" : "\n") + "[window]\n"))
        << run.out;
    for (const std::string& line : c.printed) {
      EXPECT_NE(run.out.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << run.out;
    }
    EXPECT_EQ(run.err, c.said.empty() ? "" : "glimmerbrand: " + path + c.said);
    if (c.file.empty()) {
      EXPECT_FALSE(fs::exists(config + "/glimmerbrand")) << "printing writes nothing";
    } else {
      EXPECT_EQ(ReadWholeFile(path), c.file) << "printing writes nothing";
    }
  }
  setenv("XDG_CONFIG_HOME", (std::string(GLIMMER_BINARY_DIR) + "/no-settings-here").c_str(), 1);
}

TEST(SettingsCommand, SaysWhenNoFileCanBeReadAndGoesOnWithTheDefaults) {
  const std::string game = GLIMMER_GAME;
  if (game.empty()) GTEST_SKIP() << "the window program is not built";
  const std::string config = MakeScratchDir("settings-command-kinds");
  fs::create_directories(config + "/glimmerbrand/settings.toml");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ChildRun run = RunChild(game, {"--settings"}, {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "glimmerbrand: " + config +
                         "/glimmerbrand/settings.toml: is a directory, not a settings file; the "
                         "defaults are used for every setting\n");
  EXPECT_NE(run.out.find("\nscale = 0\n"), std::string::npos);

  // Without any settings folder at all (no XDG_CONFIG_HOME, no HOME) it says so.
  run = RunChild(game, {"--settings"}, {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "HOME"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(
      "# no settings folder: neither XDG_CONFIG_HOME nor HOME is set\n[window]\n"))
      << run.out;
  setenv("XDG_CONFIG_HOME", (std::string(GLIMMER_BINARY_DIR) + "/no-settings-here").c_str(), 1);
}

}  // namespace
