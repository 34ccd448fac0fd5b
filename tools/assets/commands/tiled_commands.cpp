// export-tiled, import-tiled and export-cells: the maps as Tiled maps over the game's tileset,
// and back as map sources.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "commands/commands.h"
#include "data/data_readback.h"
#include "data/data_view.h"
#include "kit/folder_lock.h"
#include "kit/output_file.h"
#include "kit/source_text.h"
#include "kit/tool_error.h"
#include "platform/error_line.h"
#include "platform/utf8_path.h"
#include "sources/map_source.h"
#include "tiled/tiled_map.h"
#include "tiled/tiled_tileset.h"

namespace fs = std::filesystem;

namespace {

// The commands here carry maps between the game's .map files, Tiled's files and the map sources.
// Both exports read maps with ReadDataMap, build a tile vector from them and draw the sheet from
// that vector; tile ids point into the sheet in rows of 16, so every file or picture of one export
// has to use the same vector. The import goes to a text source under the assets folder and leaves
// the data directory alone.
constexpr const char* kSheetFile = "glimmerbrand.png";
constexpr const char* kTsxFile = "glimmerbrand.tsx";

std::string DataMapPath(const std::string& dataDir, const std::string& name) {
  return Utf8Path(PathFromUtf8(dataDir) / "maps" / PathFromUtf8(name + ".map"));
}

// The map's cells drawn with the tileset's tiles, colour 0 clear: what Tiled shows of it.
IndexedImage CellsPicture(const MapSource& map, const std::vector<GameTile>& tiles,
                          const IndexedImage& sheet) {
  IndexedImage out{map.columns * 16, map.rows * 16, {}};
  out.indices.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Each pixel finds its cell, then the same spot inside that cell's tile. With 20 columns,
      // pixel (37, 18) lies in cell 1 * 20 + 2 = 22; if its tile id is 35, the colour comes from
      // sheet pixel (3 * 16 + 5, 2 * 16 + 2) = (53, 34).
      int id =
          TileFor(tiles, map.cells[static_cast<size_t>(y / 16) * map.columns + x / 16], map.style);
      int sheetX = id % 16 * 16 + x % 16, sheetY = id / 16 * 16 + y % 16;
      out.indices[static_cast<size_t>(y) * out.width + x] =
          sheet.indices[static_cast<size_t>(sheetY) * sheet.width + sheetX];
    }
  }
  return out;
}

}  // namespace

int RunExportTiled(const CommandLine& line) {
  const std::string& dataDir = line.arguments[0];
  const fs::path out = PathFromUtf8(line.arguments[1]);
  std::vector<std::string> names;
  std::vector<MapSource> maps;
  for (const std::string& name : GameMapNames()) {
    // A map that is not there is skipped, not refused. Both vectors grow together, so names[i]
    // stays the name of maps[i] when the .tmx files are written.
    if (fs::exists(PathFromUtf8(DataMapPath(dataDir, name)))) {
      names.push_back(name);
      maps.push_back(ReadDataMap(DataMapPath(dataDir, name)));
    }
  }
  if (maps.empty()) {
    ToolFail(dataDir + "/maps: no map of the game to export");
  }
  std::vector<GameTile> tiles = GameTileset(maps);
  IndexedImage sheet = TilesetSheet(tiles, dataDir);
  fs::create_directories(out);
  WriteIndexedPng(Utf8Path(out / kSheetFile), sheet, LoadGamePalette(dataDir).rgb, true);
  // The .tsx is given the sheet's bare file name, and each .tmx the bare name of the .tsx, because
  // all of them are written into the same folder.
  WriteTsx(Utf8Path(out / kTsxFile), tiles, kSheetFile, sheet.height);
  for (size_t i = 0; i < maps.size(); ++i) {
    WriteTmx(Utf8Path(out / PathFromUtf8(names[i] + ".tmx")), maps[i], tiles, kTsxFile);
  }
  std::printf("wrote %zu maps, %s and %s to %s\n", maps.size(), kTsxFile, kSheetFile,
              EscapeNonPrintable(Utf8Path(out)).c_str());
  return 0;
}

int RunExportCells(const CommandLine& line) {
  const std::string& dataDir = line.arguments[0];
  MapSource map = ReadDataMap(Utf8Path(PathFromUtf8(dataDir) / PathFromUtf8(line.arguments[1])));
  // The tileset covers this one map only. The map path is taken relative to the data directory and
  // is not held to the known map names.
  std::vector<GameTile> tiles = GameTileset({map});
  IndexedImage picture = CellsPicture(map, tiles, TilesetSheet(tiles, dataDir));
  WriteIndexedPng(line.arguments[2], picture, LoadGamePalette(dataDir).rgb, true);
  return 0;
}

int RunImportTiled(const CommandLine& line) {
  const std::string& file = line.arguments[0];
  std::string name = Utf8Path(PathFromUtf8(file).stem());
  const std::vector<std::string>& known = GameMapNames();
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    ToolFail(file +
             ": the game loads only the maps gwendor, castle1, castle2 and town1; name the "
             "file after one of them");
  }
  MapSource map = ReadTiledMap(file);
  fs::path sourcePath = PathFromUtf8(line.arguments[1]) / "maps" / PathFromUtf8(name + ".txt");
  std::string text = MapSourceText(name + ".map", map, Utf8Path(sourcePath));
  fs::create_directories(sourcePath.parent_path());
  FolderLock lock(LockedFolderFor(sourcePath),
                  LockMode::kAlone);  // before the source is compared, and kept
  std::string present;
  // A source that already holds this text is not rewritten, so it keeps its modification time.
  if (ReadFileBytes(Utf8Path(sourcePath), present) && present == text) {
    std::printf("%s is unchanged\n", EscapeNonPrintable(Utf8Path(sourcePath)).c_str());
    return 0;
  }
  StagedFile staged(sourcePath);
  staged.Write(text);
  // The staged copy is checked before the rename, so a mismatch stops the import while the old
  // source is still in place.
  if (!SameMap(ReadMapSource(Utf8Path(staged.staged)), map)) {
    ToolFail(Utf8Path(sourcePath) + ": reads back another map than " + file + " holds");
  }
  staged.MoveIntoPlace();
  staged.SyncFolder();
  std::printf("wrote %s\n", EscapeNonPrintable(Utf8Path(sourcePath)).c_str());
  return 0;
}
