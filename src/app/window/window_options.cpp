// The window program's options, parsed by CLI11.
#include "app/window/window_options.h"

#include <exception>
#include <memory>
#include <string>

namespace {

// A window size factor: a whole number from 1 up (the desktop's limit is checked once SDL knows
// the desktop).
const CLI::Validator kScaleFactor(
    [](std::string& value) -> std::string {
      int factor = 0;
      size_t used = 0;
      try {
        // stoi stops at the first character that is not part of the number, and `used` tells how
        // far it got: "2x" gives 2 with one of two characters used, so the size test below refuses
        // it.
        factor = std::stoi(value, &used);
      } catch (const std::exception&) {
        // Text without a number and a number too large for int both throw. For an empty value
        // `used` then equals the size, 0, which is why the test below also asks for `used == 0`.
        used = 0;
      }
      if (used != value.size() || used == 0 || factor < 1) {
        return "N must be a whole number from 1 up, not '" + value + "'";
      }
      return "";
    },
    "");

// The options are bound by reference: parsing writes straight into `options`, which must therefore
// outlive the returned app. A field whose option is not given keeps the default it has in
// WindowOptions.
std::unique_ptr<CLI::App> WindowCommandLine(WindowOptions& options) {
  auto app = std::make_unique<CLI::App>(
      "Glimmerbrand: a small tile RPG in the 320x200 palette mode, in a window.", "glimmerbrand");
  SetUpCommandLine(*app);
  app->add_option("--data", options.dataDir,
                  "Start in DIR, the directory holding the game's data files")
      ->type_name("DIR");
  app->add_flag("--fullscreen", options.fullscreen, "Start fullscreen (Alt+Enter toggles)");
  // The check runs only on a value that was given, so the default of 0, which it would refuse,
  // still stands for no --scale.
  app->add_option("--scale", options.scale, "Open a window of N times 320x240")
      ->type_name("N")
      ->check(kScaleFactor);
  app->add_flag("--integer-scale", options.integerScale,
                "Scale by whole multiples only, with black borders");
  // The word becomes a bool through a callback, which runs only when the option is given and after
  // the check below has let the value through; so anything but "square" is "4:3" here.
  app->add_option_function<std::string>(
         "--aspect",
         [&options](const std::string& value) { options.squarePixels = value == "square"; },
         "4:3, the monitors' shape the game was made for (the default), or square: square "
         "pixels, 320x200 at whole multiples with --integer-scale, --scale N times 320x200")
      ->type_name("ASPECT")
      ->check(CLI::IsMember({"4:3", "square"}).description(""));
  app->add_option("--record", options.recordFile,
                  "Write the play to FILE as a script for glimmerbrand-replay")
      ->type_name("FILE");
  app->add_option(
         "--watch", options.watch,
         "Watch the recorded play PLAY (a file, or a play link #play=...) at the game's pace: "
         "space pauses, + and - change the speed, any other key takes over")
      ->type_name("PLAY");
  app->add_flag("--hash", options.hash,
                "Print the hash of the last frame and palette at the end, as glimmerbrand-replay "
                "--hash does (--record prints it too)");
  app->add_flag("--speak", options.speak,
                "Read every text the game shows aloud through speech-dispatcher, for players "
                "who use a screen reader");
  app->add_flag("--settings", options.settings,
                "Print the settings file's path and the settings in force (the file's, with "
                "these options over them), then end");
  app->footer(
      "Without --data the game reads its data from the directory it is started in (an "
      "installed game from its installed data). The window's choices and the keys and pad "
      "buttons of each input are kept in $XDG_CONFIG_HOME/glimmerbrand/settings.toml "
      "(~/.config/glimmerbrand/settings.toml when XDG_CONFIG_HOME is unset); the options above "
      "override the file for one run. F1 (or a pad's Back) opens the settings screen, which "
      "changes them while playing; changes are saved when it closes and when the game ends.");
  return app;
}

}  // namespace

ParsedWindowOptions ParseWindowOptions(int argc, const char* const* argv) {
  ParsedWindowOptions parsed;
  const auto app = WindowCommandLine(parsed.options);
  parsed.end = ParseCommandLine(*app, argc, argv);
  WindowOptions::Given& given = parsed.options.given;
  // The counts are filled by the parse, so they are read after it. They tell what the values
  // cannot: `--aspect 4:3` leaves squarePixels false, just as no --aspect does, but sets
  // given.aspect.
  given.fullscreen = app->count("--fullscreen") > 0;
  given.scale = app->count("--scale") > 0;
  given.integerScale = app->count("--integer-scale") > 0;
  given.aspect = app->count("--aspect") > 0;
  return parsed;
}

// Nothing is parsed here: the command line is built again only because UsageError needs one, and
// `unused` is there for its references to bind to.
CommandLineEnd WindowUsageError(const std::string& problem) {
  WindowOptions unused;
  return UsageError(*WindowCommandLine(unused), problem);
}

CommandLineEnd WindowFileError(const std::string& problem) {
  WindowOptions unused;
  return FileError(*WindowCommandLine(unused), problem);
}
