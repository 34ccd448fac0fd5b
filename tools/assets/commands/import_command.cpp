// import-picture: a PNG from a paint program becomes a picture source and its .mdt, both or
// neither.
#include <cstdio>
#include <filesystem>

#include "commands/commands.h"
#include "data/data_readback.h"
#include "data/data_view.h"
#include "data/picture_import.h"
#include "gfx/tiles.h"
#include "kit/folder_lock.h"
#include "kit/output_file.h"
#include "kit/png_io.h"
#include "kit/source_text.h"
#include "kit/tool_error.h"
#include "platform/error_line.h"
#include "platform/utf8_path.h"
#include "sources/picture_source.h"

namespace fs = std::filesystem;

int RunImportPicture(const CommandLine& line) {
  const std::string& pngPath = line.arguments[0];
  std::string name = Utf8Path(PathFromUtf8(line.arguments[1]).stem());
  const fs::path assets = PathFromUtf8(line.arguments[2]);
  const fs::path data = PathFromUtf8(line.arguments[3]);
  if (PictureIndex(name + ".mdt") < 0) {
    ToolFail(name + ".mdt is not one of the game's 56 pictures");
  }
  RgbaImage png = ReadPng(pngPath);  // refused before anything else is read
  GamePalette palette = LoadGamePalette(Utf8Path(data));
  PictureSource picture = PictureFromPng(png, pngPath, name + ".mdt", palette, line.alphaThreshold);

  // Colour names come from the palette source when there is one, numbers otherwise.
  fs::path paletteSource = assets / "palette.txt";
  PaletteSource names =
      fs::exists(paletteSource) ? ReadPaletteSource(Utf8Path(paletteSource)) : PaletteSource{};
  fs::path sourcePath = assets / "tiles" / PathFromUtf8(name + ".txt");
  std::string text = PictureSourceText(name + ".mdt", picture, names, Utf8Path(sourcePath));

  // Both files are written and read back beside their targets, then renamed over them, so a
  // failure on the way leaves the source and the data as they were. The source goes first: a
  // kill between the two renames leaves a source newer than its .mdt, which check reports and
  // build brings up to date, never an import that the next build would undo.
  fs::create_directories(sourcePath.parent_path());
  fs::create_directories(data / "tiles");
  FolderLock assetsLock(LockedFolderFor(sourcePath), LockMode::kAlone);
  FolderLock dataLock(data, LockMode::kAlone);
  StagedFile source(sourcePath), mdt(data / "tiles" / PathFromUtf8(name + ".mdt"));
  source.Write(text);
  if (ReadPictureSource(Utf8Path(source.staged), name + ".mdt", names).pixels != picture.pixels) {
    ToolFail(Utf8Path(sourcePath) + ": reads back other pixels than the PNG holds");
  }
  WriteDumpVerified(Utf8Path(mdt.staged), ImageBytes(picture));
  SyncPath(mdt.staged);
  source.MoveIntoPlace();
  mdt.MoveIntoPlace();
  source.SyncFolder();
  mdt.SyncFolder();
  std::printf("wrote %s and %s\n", EscapeNonPrintable(Utf8Path(sourcePath)).c_str(),
              EscapeNonPrintable(Utf8Path(mdt.target)).c_str());
  return 0;
}
