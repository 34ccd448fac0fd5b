// Checking the maps together before a build writes them.
#include "data/map_rules.h"

#include <filesystem>
#include <map>

#include "data/data_readback.h"
#include "game/movement.h"
#include "game/tile_table.h"
#include "game/warps.h"
#include "gfx/tiles.h"
#include "kit/tool_error.h"
#include "platform/utf8_path.h"
#include "sources/map_source.h"

namespace fs = std::filesystem;

namespace {

// The codes a player talks to: each speaks the dialogue entry code - 1000.
constexpr int kFirstTalker = 1000, kLastTalker = 1100;

// A map kept with the path it was read from, so that a refusal names the file to edit.
struct KnownMap {
  std::string path;  // the source it comes from, or the data file when there is no source
  MapSource map;
};

std::string Cell(int column, int row) {
  return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// The code stored at a cell counted from 1, row after row: on a map of 20 columns, cell (3, 2) is
// index (2 - 1) * 20 + 3 - 1 = 22. A cell outside the stored grid reads as 0, so callers may pass
// positions that fall off the map.
int CodeAt(const MapSource& map, int column, int row) {
  bool stored = column >= 1 && column <= map.columns && row >= 1 && row <= map.rows;
  return stored ? map.cells[static_cast<size_t>(row - 1) * map.columns + column - 1] : 0;
}

// The four maps as the build will leave them: from their sources, else as data/ holds them.
std::map<std::string, KnownMap> KnownMaps(const fs::path& assets, const fs::path& data) {
  std::map<std::string, KnownMap> maps;
  for (const std::string& name : GameMapNames()) {
    fs::path source = assets / "maps" / PathFromUtf8(name + ".txt");
    fs::path built = data / "maps" / PathFromUtf8(name + ".map");
    // The source wins over the built file, since data/ may still hold an earlier build of the same
    // map. A map with neither gets no entry, and the checks below pass over it.
    if (fs::exists(source)) {
      maps[name] = {Utf8Path(source), ReadMapSource(Utf8Path(source))};
    } else if (fs::exists(built)) {
      maps[name] = {Utf8Path(built), ReadDataMap(Utf8Path(built))};
    }
  }
  return maps;
}

// Takes the view's position, not the hero's: a view at (1, 1) puts him on cell (11, 7). A view
// that places him off the stored grid is judged as code 0.
void CheckStandsOn(const KnownMap& known, int viewX, int viewY, const std::string& how) {
  int column = viewX + 10, row = viewY + 6;  // the cell under the hero
  int code = CodeAt(known.map, column, row);
  if (!IsPassable(static_cast<int16_t>(code))) {
    SourceError(known.path, 0,
                how + " puts the hero on " + Cell(column, row) + ", code " + std::to_string(code) +
                    ", which cannot be entered");
  }
}

std::string MapName(std::string_view file) {  // "maps\\castle1.map" -> "castle1"
  // Without a backslash, find gives npos and adding 1 wraps to 0, so the whole name is kept;
  // without a dot, the second substr likewise keeps everything.
  std::string name(file.substr(file.find('\\') + 1));
  return name.substr(0, name.find('.'));
}

// Tests the opening view of gwendor, then follows each warp that some cell really holds. A table
// entry whose code is on no map is never tested.
void CheckArrivals(const std::map<std::string, KnownMap>& maps) {
  if (maps.count("gwendor")) {
    const KnownMap& start = maps.at("gwendor");
    CheckStandsOn(start, start.map.viewX, start.map.viewY,
                  "the start view, where the game begins,");
  }
  for (const auto& [name, known] : maps) {
    for (int row = 1; row <= known.map.rows; ++row) {
      for (int column = 1; column <= known.map.columns; ++column) {
        // The whole table is scanned without stopping at a match, so if several entries share a
        // code, each destination is tested. A warp to a map that was not found is skipped.
        for (const Warp& warp : WarpTable()) {
          auto target = maps.find(MapName(warp.file));
          if (warp.code != CodeAt(known.map, column, row) || target == maps.end()) {
            continue;
          }
          const MapSource& to = target->second.map;
          std::string how = "warp " + std::to_string(warp.code) + " from " + name + " " +
                            Cell(column, row) +
                            (warp.startView ? "" : ", arriving at this map's start view,");
          // A warp with its own start view overrides the target map's; otherwise the target's
          // viewX and viewY decide. The refusal names the target map's file, while the text in how
          // tells which cell the warp leaves from.
          CheckStandsOn(target->second, warp.startView ? warp.startView->x : to.viewX,
                        warp.startView ? warp.startView->y : to.viewY, how);
        }
      }
    }
  }
}

bool IsWarpCode(int code) {
  for (const Warp& warp : WarpTable()) {
    if (warp.code == code) {
      return true;
    }
  }
  return false;
}

void CheckPictures(const std::map<std::string, KnownMap>& maps, const fs::path& assets,
                   const fs::path& data) {
  for (const auto& [name, known] : maps) {
    for (int row = 1; row <= known.map.rows; ++row) {
      for (int column = 1; column <= known.map.columns; ++column) {
        int code = CodeAt(known.map, column, row);
        // Both ends count, so 1000 and 1100 are talkers too. Other codes need a picture here only
        // if they are in the warp table.
        bool talker = code >= kFirstTalker && code <= kLastTalker;
        if (!talker && !IsWarpCode(code)) {
          continue;
        }
        std::string what =
            std::string(talker ? "the character code " : "the warp code ") + std::to_string(code);
        // The picture depends on the map's style as well as the code, so a code that shows on one
        // map has to be looked up again for another.
        int index = TilePictureIndex(TileColumn(static_cast<int16_t>(known.map.style)),
                                     static_cast<int16_t>(code));
        // The lookup in PictureNames needs an index of 0 or more, so SourceError must not return
        // here.
        if (index < 0) {
          SourceError(known.path, 0,
                      Cell(column, row) + " holds " + what + ", which shows no picture");
        }
        std::string picture(PictureNames()[static_cast<size_t>(index)]);
        std::string stem = Utf8Path(PathFromUtf8(picture).stem());
        // Either place is enough: a source the build will turn into the picture, or a finished
        // file already in data/. For grass1.mdt these are grass1.txt and grass1.mdt.
        if (!fs::exists(assets / "tiles" / PathFromUtf8(stem + ".txt")) &&
            !fs::exists(data / "tiles" / PathFromUtf8(picture))) {
          SourceError(known.path, 0,
                      Cell(column, row) + " holds " + what + ", whose picture " + picture +
                          " is neither a source in " + Utf8Path(assets / "tiles") +
                          " nor a file in " + Utf8Path(data / "tiles"));
        }
      }
    }
  }
}

}  // namespace

// Only reads files, so it can run before anything is written. All maps are loaded first because a
// warp on one is judged by the cells of another.
void CheckMapRules(const std::string& assetsDir, const std::string& dataDir) {
  const fs::path assets = PathFromUtf8(assetsDir), data = PathFromUtf8(dataDir);
  std::map<std::string, KnownMap> maps = KnownMaps(assets, data);
  CheckArrivals(maps);
  CheckPictures(maps, assets, data);
}
