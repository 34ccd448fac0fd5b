// The export commands: pictures, the palette, the font and the maps drawn as PNG files.
#include <cstdio>
#include <filesystem>

#include "commands/commands.h"
#include "data/data_view.h"
#include "data/export_sheets.h"
#include "gfx/icon.h"
#include "gfx/tiles.h"
#include "kit/output_file.h"
#include "kit/png_io.h"
#include "kit/source_text.h"
#include "kit/tool_error.h"
#include "platform/error_line.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// The commands here turn files of a data directory into PNGs. Each Run function unpacks its
// arguments, fills in a default scale where one applies, and leaves the drawing to a helper or a
// sheet function. Exporting everything reuses the single-item helpers for whatever the directory
// holds, and counts the results. Bad input goes to ToolFail, and the code after each such call
// relies on it not returning.
void ExportPicture(const std::string& dataDir, const std::string& name, const std::string& out,
                   int scale) {
  GamePalette palette = LoadGamePalette(dataDir);
  std::vector<uint8_t> image = LoadPictureBytes(dataDir, name);
  int width = ImageWidth(image), height = ImageHeight(image);
  if (width < 1 || height < 1) {
    ToolFail(name + ": the picture has no pixels");
  }
  // Indexed in the game palette, colour 0 fully transparent: a paint program shows the picture
  // as the game does and saves it back in the same palette.
  IndexedImage png{width * scale, height * scale, {}};
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      // Four header bytes come first, then the pixels row by row. Dividing by the scale repeats
      // each source pixel as a square: with width 16 and scale 8, output pixel (17, 9) reads
      // source pixel (2, 1) at 4 + 1 * 16 + 2 = 22.
      size_t at = 4 + static_cast<size_t>(y / scale) * width + x / scale;
      png.indices.push_back(at < image.size() ? image[at] : 0);  // past the end reads as 0
    }
  }
  WriteIndexedPng(out, png, palette.rgb, true);
}

// The palette as 16x16 swatches in an indexed PNG, and beside it as a GIMP palette (.gpl),
// which GIMP, Aseprite and Krita load.
void ExportPalette(const std::string& dataDir, const fs::path& out) {
  // Both outputs are checked before either is written: a device named as OUT is refused, never
  // written to nor written beside.
  const fs::path gplPath = fs::path(out).replace_extension(".gpl");
  CheckOutputPath(out);
  CheckOutputPath(gplPath);
  GamePalette palette = LoadGamePalette(dataDir);
  WriteIndexedPng(Utf8Path(out), PaletteSheet(), palette.rgb, false);
  std::string gpl = "GIMP Palette\nName: Glimmerbrand nmedia.pal\nColumns: 16\n#\n";
  for (int i = 0; i < 256; ++i) {
    char line[40];
    // An entry packs red, green and blue from the high byte down, so 0x102030 prints as 16, 32 and
    // 48. The longest line is 22 characters, well inside the buffer.
    std::snprintf(line, sizeof line, "%3u %3u %3u\tentry %d\n", palette.rgb[i] >> 16 & 0xFF,
                  palette.rgb[i] >> 8 & 0xFF, palette.rgb[i] & 0xFF, i);
    gpl += line;
  }
  WriteFileBytes(Utf8Path(gplPath), gpl);
}

// Lets the user leave the extension off: "hero" becomes "hero.mdt", while a name already ending in
// it is kept. The match is case-sensitive, so "hero.MDT" gets a second extension. The length test
// comes first because size() - 4 would wrap round on a shorter name.
std::string PictureFileName(std::string name) {
  if (name.size() < 4 || name.substr(name.size() - 4) != ".mdt") {
    name += ".mdt";
  }
  return name;
}

}  // namespace

int RunExportPicture(const CommandLine& line) {
  ExportPicture(line.arguments[0], PictureFileName(line.arguments[1]), line.arguments[2],
                line.scale ? line.scale : 8);
  return 0;
}

int RunExportIcon(const CommandLine& line) {
  const std::string& dataDir = line.arguments[0];
  const std::string& text = line.arguments[1];
  // The limit of four digits keeps the value far inside an int. Text that is longer or contains
  // another character, a minus sign included, becomes 0 and is refused by the range check below.
  const int size = text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 4
                       ? std::stoi(text)
                       : 0;
  if (size < 16 || size > kLargestPng) {
    ToolFail("the icon's SIZE must be a number of pixels from 16 to 1024, not \"" + text + "\"");
  }
  // An empty result means the icon could not be drawn. It must be caught here, before icon is
  // dereferenced for writing.
  const std::optional<IconImage> icon = IconFromData(dataDir, size);
  if (!icon) {
    ToolFail(dataDir + ": cannot draw the icon: tiles/" + kIconHero + ", tiles/" + kIconGround +
             " or nmedia.pal is missing or no well-formed picture or palette");
  }
  WriteRgbaPng(line.arguments[2], icon->size, icon->size, icon->rgba);
  return 0;
}

int RunExportPalette(const CommandLine& line) {
  ExportPalette(line.arguments[0], PathFromUtf8(line.arguments[1]));
  return 0;
}

int RunExportFont(const CommandLine& line) {
  WritePng(line.arguments[1], FontSheet(line.arguments[0], line.scale ? line.scale : 2));
  return 0;
}

int RunExportMap(const CommandLine& line) {
  WritePng(line.arguments[2], MapSheet(line.arguments[0], line.arguments[1]));
  return 0;
}

int RunExportAll(const CommandLine& line) {
  const std::string& dataDir = line.arguments[0];
  const fs::path out = PathFromUtf8(line.arguments[1]);
  fs::create_directories(out / "tiles");
  fs::create_directories(out / "maps");
  int written = 0;
  for (std::string_view name : PictureNames()) {
    // An absent file is skipped, not treated as an error, so an incomplete data directory still
    // exports what it has. The palette, font and maps below follow the same rule.
    if (!fs::exists(PathFromUtf8(dataDir) / "tiles" / PathFromUtf8(std::string(name)))) {
      continue;
    }
    fs::path png = out / "tiles" / PathFromUtf8(Utf8Path(PathFromUtf8(name).stem()) + ".png");
    // Scale 4 here, against the default of 8 when a single picture is exported.
    ExportPicture(dataDir, std::string(name), Utf8Path(png), 4);
    ++written;
  }
  if (fs::exists(PathFromUtf8(dataDir) / "nmedia.pal")) {
    ExportPalette(dataDir, out / "palette.png");
    // Counted once, although a .gpl file is written beside the PNG: the total printed at the end
    // is of PNG files.
    ++written;
  }
  if (fs::exists(PathFromUtf8(dataDir) / "fontdata.dat")) {
    WritePng(Utf8Path(out / "font.png"), FontSheet(dataDir, 2));
    ++written;
  }
  for (const char* map : {"gwendor", "castle1", "castle2", "town1"}) {
    if (!fs::exists(PathFromUtf8(dataDir) / "maps" / PathFromUtf8(std::string(map) + ".map"))) {
      continue;
    }
    // The output path takes only the map's bare name, while MapSheet is given the path inside the
    // data directory, such as "maps/town1.map".
    WritePng(Utf8Path(out / "maps" / PathFromUtf8(std::string(map) + ".png")),
             MapSheet(dataDir, std::string("maps/") + map + ".map"));
    ++written;
  }
  std::printf("wrote %d PNG files to %s\n", written, EscapeNonPrintable(Utf8Path(out)).c_str());
  return 0;
}
