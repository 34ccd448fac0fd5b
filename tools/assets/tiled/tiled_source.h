// A map Tiled saved, as its .tmx or .tmj reader found it: every value kept as the file wrote it,
// none of it checked yet. The readers only read; TiledMapSource in tiled_check.cpp is the one
// place that decides what the game can take, the same way for both formats.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sources/map_source.h"

// The largest file a Tiled map or tileset may be. The game's largest map, 60x60 cells with its
// tileset embedded, is well under 100 KB as Tiled writes it; 4 MiB leaves room for any comment
// or extra layer and keeps a hostile file from costing more than a few times that in memory.
constexpr size_t kMaxTiledFileBytes = 4u << 20;
// How deep a file may nest elements (.tmx, .tsx) or lists and objects (.tmj, .tsj). Tiled
// writes at most 7 levels (map, layers, layer, objects, object, properties, property); a class
// property or a few layer groups add a few. libxml2 alone would allow 256, nlohmann any depth.
constexpr int kMaxNesting = 64;
// The tilesets a map's reader reads: the game's maps have one, so a second is enough to refuse
// the map; the rest are only counted (each may name a file to read, 90,000 of them a minute's
// work).
constexpr size_t kMaxReadTilesets = 2;
// The cells a tile layer keeps: the largest map the game holds. Cells past it are only counted.
constexpr size_t kMaxStoredCells = 60 * 60;

// One value as the file holds it.
struct TiledValue {
  enum class Kind {
    kMissing,  // no such attribute or field
    kText,     // an XML attribute or cell: untyped, a number is written as text
    kString,   // a JSON string, typed as text
    kInteger,  // a JSON integer, written out in decimal
    kOther,    // any other JSON value; `text` shows it ("true", "1.5", "a list", "an object")
  };
  Kind kind = Kind::kMissing;
  std::string text;
};

struct TiledProperty {
  TiledValue name, value;
};

struct TiledTile {
  TiledValue id;
  std::vector<TiledProperty> properties;
};

struct TiledTilesetSource {
  std::string path;   // the file it was read from: the map itself when embedded
  TiledValue type;    // of a tileset file: its root element, or its "type"; kMissing when embedded
  TiledValue source;  // the map's reference to a tileset file; kMissing when embedded
  TiledValue firstGid, name, tileWidth, tileHeight;
  std::vector<TiledTile> tiles;
};

struct TiledLayer {
  TiledValue type;  // "tilelayer", "objectgroup", "group", "imagelayer", ...
};

struct TiledMapSource {
  std::string path;
  TiledValue type;  // the root element of a .tmx, the "type" of a .tmj: "map"
  TiledValue orientation, tileWidth, tileHeight, width, height, infinite;
  std::vector<TiledProperty> properties;
  std::vector<TiledTilesetSource> tilesets;  // the first kMaxReadTilesets
  size_t tilesetCount = 0;                   // all of them
  std::vector<TiledLayer> layers;
  // The data of the first tile layer: its encoding ("csv" for CSV) and compression, up to
  // kMaxStoredCells of its cells in order, and how many cells it holds in all.
  TiledValue encoding, compression;
  std::vector<TiledValue> cells;
  size_t cellCount = 0;
};

// The readers refuse only what they cannot read at all (no such file, a file past
// kMaxTiledFileBytes, one that is not well-formed, a DTD, nesting past kMaxNesting), naming
// the file. A tileset the map names by a "source" of text is read from beside the map.
TiledMapSource ReadTmxSource(const std::string& path);
TiledMapSource ReadTmjSource(const std::string& path);
TiledTilesetSource ReadTsxSource(const std::string& path);
TiledTilesetSource ReadTsjSource(const std::string& path);
// The tileset file `source` names, beside the map at `mapPath`: a .tsj or .json, else a .tsx.
TiledTilesetSource ReadTilesetFile(const std::string& mapPath, const std::string& source);
// The file's bytes, refused with its name when missing, not a regular file or past the bound.
std::string ReadTiledFile(const std::string& path);
// The map the game can take from `tiled`, or a refusal naming the file (the map, or the tileset
// file it names) and the field or cell that is not. Both formats meet the very same checks.
MapSource CheckTiledMap(const TiledMapSource& tiled);
// Refuses `why` about the Tiled file `path`.
[[noreturn]] void RefuseTiled(const std::string& path, const std::string& why);
