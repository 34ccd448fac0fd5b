// What the .tmx and .tmj readers share: the bounded file read, the tileset a map names, and
// ReadTiledMap, which reads either format and hands it to the checks.
#include <filesystem>
#include <utility>

#include "kit/tool_error.h"
#include "platform/regular_file.h"
#include "platform/utf8_path.h"
#include "tiled/tiled_map.h"
#include "tiled/tiled_source.h"

void RefuseTiled(const std::string& path, const std::string& why) { SourceError(path, 0, why); }

std::string ReadTiledFile(const std::string& path) {
  // Only a regular file is opened (a FIFO would block the tool, a device never end), and never
  // read past the bound.
  FileRead read = ReadRegularFile(path, kMaxTiledFileBytes);
  switch (read.status) {
    case FileReadStatus::Missing: RefuseTiled(path, "no such file");
    case FileReadStatus::NotRegular: RefuseTiled(path, "not a regular file");
    case FileReadStatus::Refused: RefuseTiled(path, "cannot read the file: " + read.reason);
    case FileReadStatus::Read: break;
  }
  if (read.longer) {
    RefuseTiled(path, "is larger than " + std::to_string(kMaxTiledFileBytes >> 20) +
                          " MiB; no Tiled map or tileset of the game comes near that");
  }
  return std::move(read.bytes);
}

TiledTilesetSource ReadTilesetFile(const std::string& mapPath, const std::string& source) {
  // No file has a longer path; refused without quoting it, so the message stays one short line.
  constexpr size_t kMaxPathBytes = 4096;
  if (source.size() > kMaxPathBytes) {
    RefuseTiled(mapPath, "the tileset's \"source\" is " + std::to_string(source.size()) +
                             " bytes long, longer than any file name");
  }
  std::string path = Utf8Path(PathFromUtf8(mapPath).parent_path() / PathFromUtf8(source));
  std::string extension = Utf8Path(PathFromUtf8(path).extension());
  return extension == ".tsj" || extension == ".json" ? ReadTsjSource(path) : ReadTsxSource(path);
}

MapSource ReadTiledMap(const std::string& path) {
  std::string extension = Utf8Path(PathFromUtf8(path).extension());
  if (extension == ".tmx") {
    return CheckTiledMap(ReadTmxSource(path));
  }
  if (extension == ".tmj" || extension == ".json") {
    return CheckTiledMap(ReadTmjSource(path));
  }
  RefuseTiled(path, "a Tiled map is a .tmx or a .tmj file");
}
