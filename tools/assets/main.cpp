// glimmerbrand-assets: builds the game's data files from the readable sources in assets/, checks
// that data/ is up to date, generates the built-in character tables, and shows any data file as
// a PNG or takes a picture back from one.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "commands.h"
#include "tool_error.h"
#include "tool_runtime.h"

namespace {

struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  size_t arguments;  // positional arguments required
  std::function<int(const CommandLine&)> run;
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"build", "build ASSETS DATA", "build every file of DATA from the sources in ASSETS", 2,
       RunBuild},
      {"check", "check ASSETS DATA",
       "list the files of DATA a build would change or add; exit 1 if any", 2, RunCheck},
      {"romfont", "romfont FONTS_DIR OUT.cpp",
       "write the built-in character tables from rom8x8.txt and rom8x14.txt", 2, RunRomFont},
      {"export-picture", "export-picture DATA NAME OUT.png [--scale N]",
       "draw tiles/NAME (e.g. grass1.mdt) as an indexed PNG in the game palette, N times "
       "enlarged (8 unless given); colour 0 is transparent",
       3, RunExportPicture},
      {"export-icon", "export-icon DATA SIZE OUT.png",
       "draw the game's icon SIZE pixels square (16 to 1024) from DATA's pictures, as the install "
       "and the window show it: the hero, on a grass cell from 48 pixels on",
       3, RunExportIcon},
      {"export-palette", "export-palette DATA OUT.png",
       "draw nmedia.pal as 16x16 swatches and write it beside as OUT.gpl for paint programs", 2,
       RunExportPalette},
      {"export-font", "export-font DATA OUT.png [--scale N]", "draw every glyph of fontdata.dat", 2,
       RunExportFont},
      {"export-map", "export-map DATA MAPFILE OUT.png",
       "draw a map (e.g. maps/town1.map) with the game's tile pictures", 3, RunExportMap},
      {"export-all", "export-all DATA OUTDIR",
       "every picture (scale 4), the palette, the font and every map as PNGs", 2, RunExportAll},
      {"import-picture", "import-picture IN.png NAME ASSETS DATA",
       "turn a PNG (indexed, RGB or RGBA; 16x16 or a whole multiple, as export-picture writes) "
       "into assets/tiles/NAME.txt and data/tiles/NAME.mdt; transparent is colour 0",
       4, RunImportPicture},
      {"export-tiled", "export-tiled DATA DIR",
       "write every map as DIR/NAME.tmx for Tiled, over one tileset (glimmerbrand.tsx and .png); "
       "codes without a picture get marked tiles showing the code",
       2, RunExportTiled},
      {"import-tiled", "import-tiled FILE ASSETS",
       "turn a map Tiled saved (NAME.tmx or NAME.tmj over the game's tileset) into "
       "ASSETS/maps/NAME.txt; then build",
       2, RunImportTiled},
      {"export-cells", "export-cells DATA MAPFILE OUT.png",
       "draw a map's stored cells as the Tiled tileset shows them (colour 0 clear)", 3,
       RunExportCells},
  };
  return commands;
}

void PrintHelp(std::FILE* to) {
  std::fprintf(to, "usage: glimmerbrand-assets COMMAND ARGUMENTS...\n\ncommands:\n");
  for (const Command& command : Commands()) {
    std::fprintf(to, "  %s\n      %s\n", command.usage, command.summary);
  }
}

// Splits the words after the command into positional arguments and "--scale N".
CommandLine ParseCommandLine(const Command& command, const std::vector<std::string>& words) {
  CommandLine line;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--scale") {
      if (i + 1 == words.size()) {
        ToolFail("--scale needs a number");
      }
      line.scale = std::atoi(words[++i].c_str());
      if (line.scale < 1 || line.scale > 64) {
        ToolFail("--scale must be 1..64, not " + words[i]);
      }
    } else {
      line.arguments.push_back(words[i]);
    }
  }
  if (line.arguments.size() != command.arguments) {
    ToolFail(std::string("usage: glimmerbrand-assets ") + command.usage);
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    PrintHelp(words.empty() ? stderr : stdout);
    return words.empty() ? 2 : 0;
  }
  try {
    for (const Command& command : Commands()) {
      if (words[0] != command.name) {
        continue;
      }
      CommandLine line = ParseCommandLine(command, {words.begin() + 1, words.end()});
      StartToolRuntime();
      return command.run(line);
    }
    ToolFail("unknown command \"" + words[0] + "\"; see glimmerbrand-assets --help");
  } catch (const ToolError& error) {
    std::fprintf(stderr, "glimmerbrand-assets: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glimmerbrand-assets: %s\n", error.what());
  }
  return 1;
}
