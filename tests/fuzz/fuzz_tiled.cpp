// The Tiled import targets' shared run.
#include "fuzz_tiled.h"

#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "kit/tool_error.h"
#include "sources/map_source.h"
#include "tiled/tiled_map.h"

namespace {

// Four tiles of the game's tileset, each with its code, in both of Tiled's tileset formats.
constexpr const char* kTsx =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tileset version=\"1.8\" name=\"glimmerbrand\" tilewidth=\"16\" tileheight=\"16\" "
    "tilecount=\"4\" columns=\"4\">\n"
    " <tile id=\"0\"><properties><property name=\"code\" type=\"int\" value=\"-99\"/>"
    "</properties></tile>\n"
    " <tile id=\"1\"><properties><property name=\"code\" type=\"int\" value=\"1\"/>"
    "</properties></tile>\n"
    " <tile id=\"2\"><properties><property name=\"code\" type=\"int\" value=\"1001\"/>"
    "</properties></tile>\n"
    " <tile id=\"3\"><properties><property name=\"code\" type=\"int\" value=\"32767\"/>"
    "</properties></tile>\n"
    "</tileset>\n";
// The same four ids and codes as kTsx, so a map may name either tileset file and get the same
// cells.
constexpr const char* kTsj =
    "{\"type\":\"tileset\",\"name\":\"glimmerbrand\",\"tilewidth\":16,\"tileheight\":16,"
    "\"tiles\":[{\"id\":0,\"properties\":[{\"name\":\"code\",\"type\":\"int\",\"value\":-99}]},"
    "{\"id\":1,\"properties\":[{\"name\":\"code\",\"type\":\"int\",\"value\":1}]},"
    "{\"id\":2,\"properties\":[{\"name\":\"code\",\"type\":\"int\",\"value\":1001}]},"
    "{\"id\":3,\"properties\":[{\"name\":\"code\",\"type\":\"int\",\"value\":32767}]}]}";

// The static initialiser runs once per process, so later inputs reuse the two files instead of
// writing them again. The length comes from strlen, which leaves the terminating NUL out of the
// files.
void WriteTilesets() {
  static const bool written = [] {
    WriteScratchFile("glimmerbrand.tsx", reinterpret_cast<const uint8_t*>(kTsx), std::strlen(kTsx));
    WriteScratchFile("glimmerbrand.tsj", reinterpret_cast<const uint8_t*>(kTsj), std::strlen(kTsj));
    return true;
  }();
  (void)written;
}

// Tells whether an accepted map keeps the limits: sides of 1 to 60, one cell for each position (a
// 60 by 60 map needs 3600), a view within the named bounds and a known style. The sides are
// checked separately from the product because two negative sides could multiply to a plausible
// cell count.
bool Holdable(const MapSource& map) {
  bool sides = map.columns >= 1 && map.columns <= 60 && map.rows >= 1 && map.rows <= 60;
  bool cells = map.cells.size() == static_cast<size_t>(map.columns) * map.rows;
  bool view = map.viewX >= kMinView && map.viewX <= kMaxViewX && map.viewY >= kMinView &&
              map.viewY <= kMaxViewY;
  return sides && cells && view && IsMapStyle(map.style);
}

}  // namespace

// The tilesets are written before the map is read, so a reference to them by file name can be
// resolved beside it. An input passes in two ways: the reader refuses it with a ToolError, or
// returns a map that Holdable accepts. An accepted map outside the limits aborts, and any other
// exception escapes as a crash.
void FuzzTiledImport(const std::string& name, const uint8_t* data, size_t size) {
  WriteTilesets();
  const std::string path = WriteScratchFile(name, data, size);
  try {
    if (!Holdable(ReadTiledMap(path))) std::abort();
  } catch (const ToolError&) {
    // A refusal naming the file: what a bad map should get.
  }
}
