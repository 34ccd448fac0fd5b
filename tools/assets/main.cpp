// glimmerbrand-assets: builds the game's data files from the readable sources in assets/, checks
// that data/ is up to date, generates the built-in character tables, and shows any data file as
// a PNG or takes a picture back from one.
#include <charconv>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "commands/commands.h"
#include "kit/tool_error.h"
#include "kit/tool_runtime.h"
#include "platform/error_line.h"

namespace {

// The option a command takes besides its arguments.
enum class Option {
  kNone,
  kScale,           // --scale N
  kAlphaThreshold,  // --alpha-threshold N
};

struct Command {
  const char* name;
  const char* summary;
  std::vector<const char*> arguments;  // the positional arguments' names, all required
  Option option;
  std::function<int(const CommandLine&)> run;
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"build",
       "Build every file of DATA from the sources in ASSETS",
       {"ASSETS", "DATA"},
       Option::kNone,
       RunBuild},
      {"check",
       "List the files of DATA a build would change or add; exit 1 if any",
       {"ASSETS", "DATA"},
       Option::kNone,
       RunCheck},
      {"romfont",
       "Write the built-in character tables from rom8x8.txt and rom8x14.txt",
       {"FONTS_DIR", "OUT.cpp"},
       Option::kNone,
       RunRomFont},
      {"export-picture",
       "Draw tiles/NAME (e.g. grass1.mdt) as an indexed PNG in the game palette, N times "
       "enlarged (8 unless given); colour 0 is transparent",
       {"DATA", "NAME", "OUT.png"},
       Option::kScale,
       RunExportPicture},
      {"export-icon",
       "Draw the game's icon SIZE pixels square (16 to 1024) from DATA's pictures, as the install "
       "and the window show it: the hero, on a grass cell from 48 pixels on",
       {"DATA", "SIZE", "OUT.png"},
       Option::kNone,
       RunExportIcon},
      {"export-palette",
       "Draw nmedia.pal as 16x16 swatches and write it beside as OUT.gpl for paint programs",
       {"DATA", "OUT.png"},
       Option::kNone,
       RunExportPalette},
      {"export-font",
       "Draw every glyph of fontdata.dat, N times enlarged (2 unless given)",
       {"DATA", "OUT.png"},
       Option::kScale,
       RunExportFont},
      {"export-map",
       "Draw a map (e.g. maps/town1.map) with the game's tile pictures",
       {"DATA", "MAPFILE", "OUT.png"},
       Option::kNone,
       RunExportMap},
      {"export-all",
       "Every picture (scale 4), the palette, the font and every map as PNGs",
       {"DATA", "OUTDIR"},
       Option::kNone,
       RunExportAll},
      {"import-picture",
       "Turn a PNG (indexed, RGB or RGBA; 16x16 or a whole multiple, as export-picture writes) "
       "into ASSETS/tiles/NAME.txt and DATA/tiles/NAME.mdt; transparent is colour 0, and a pixel "
       "neither opaque nor fully transparent is refused unless --alpha-threshold is given",
       {"IN.png", "NAME", "ASSETS", "DATA"},
       Option::kAlphaThreshold,
       RunImportPicture},
      {"export-tiled",
       "Write every map as DIR/NAME.tmx for Tiled, over one tileset (glimmerbrand.tsx and .png); "
       "codes without a picture get marked tiles showing the code",
       {"DATA", "DIR"},
       Option::kNone,
       RunExportTiled},
      {"import-tiled",
       "Turn a map Tiled saved (NAME.tmx or NAME.tmj over the game's tileset) into "
       "ASSETS/maps/NAME.txt; then build",
       {"FILE", "ASSETS"},
       Option::kNone,
       RunImportTiled},
      {"export-cells",
       "Draw a map's stored cells as the Tiled tileset shows them (colour 0 clear)",
       {"DATA", "MAPFILE", "OUT.png"},
       Option::kNone,
       RunExportCells},
  };
  return commands;
}

// The largest --scale: a 16x16 picture 64 times enlarged is 1024 pixels a side.
constexpr int kMaxScale = 64;

// A whole number from `least` to `most`, all of the word ("3x" is no 3).
CLI::Validator WholeNumber(int least, int most) {
  return CLI::Validator(
      [least, most](std::string& value) -> std::string {
        int number = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size() || number < least ||
            number > most) {
          return "N must be a whole number from " + std::to_string(least) + " to " +
                 std::to_string(most) + ", not '" + value + "'";
        }
        return "";
      },
      "");
}

// The command a word names, or nothing.
const Command* FindCommand(const std::string& word) {
  for (const Command& command : Commands()) {
    if (word == command.name) return &command;
  }
  return nullptr;
}

// Adds every command as a subcommand writing its words into `line`; gives the one chosen.
void DescribeCommands(CLI::App& app, CommandLine& line, const Command*& chosen) {
  for (const Command& command : Commands()) {
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    sub->final_callback([&chosen, &command] { chosen = &command; });
    for (const char* name : command.arguments) {
      sub->add_option_function<std::string>(
             name, [&line](const std::string& value) { line.arguments.push_back(value); })
          ->type_name("")
          ->required();
    }
    if (command.option == Option::kScale) {
      sub->add_option("--scale", line.scale, "Enlarge N times (1 to 64)")
          ->type_name("N")
          ->check(WholeNumber(1, kMaxScale));
    }
    if (command.option == Option::kAlphaThreshold) {
      sub->add_option("--alpha-threshold", line.alphaThreshold,
                      "Take a pixel of alpha below N (1 to 255) as transparent and any other as "
                      "opaque, as a paint program's soft edges need")
          ->type_name("N")
          ->check(WholeNumber(1, 255));
    }
  }
}

// What is wrong with the words before the command: an unknown option or a first word that is no
// command is named as such, rather than reported as a missing command. Empty when nothing is.
std::string BeforeTheCommand(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (FindCommand(word)) return "";
    if (word == "-h" || word == "--help" || word == "--version") continue;
    return (word.starts_with("-") ? "unknown option '" : "unknown command '") +
           EscapeNonPrintable(word) + "'";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "Builds Glimmerbrand's data files from their sources, checks them, draws them as "
      "PNGs and takes pictures and Tiled maps back.",
      "glimmerbrand-assets");
  SetUpCommandLine(app);
  app.require_subcommand(1, 1);
  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
  app.get_formatter()->label("Subcommands", "Commands");
  CommandLine line;
  const Command* chosen = nullptr;
  DescribeCommands(app, line, chosen);
  app.footer("glimmerbrand-assets COMMAND --help shows a command's arguments.");
  if (const std::string problem = BeforeTheCommand(argc, argv); !problem.empty()) {
    return Finish(UsageError(app, problem));
  }
  if (const auto end = ParseCommandLine(app, argc, argv)) return Finish(*end);
  try {
    StartToolRuntime();
    return chosen->run(line);
  } catch (const ToolError& error) {
    std::fprintf(stderr, "glimmerbrand-assets: %s\n", error.what());
  } catch (const std::exception& error) {
    // A library's message (a file system error quoting a path) is shown as the tool's own are.
    std::fprintf(stderr, "glimmerbrand-assets: %s\n", ShownMessage(error.what()).c_str());
  }
  return 1;
}
