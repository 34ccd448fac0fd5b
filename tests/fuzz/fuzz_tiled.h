// What the two Tiled import targets share: the input written as a map named after one of the
// game's maps, beside a small copy of the game's tileset as .tsx and .tsj, and read with the
// importer's own reader and checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Imports `size` bytes of `data` as the map file `name` ("town1.tmx"). A refusal is a normal
// end; anything else the reader throws, and a map it takes that the game cannot hold (a side
// outside 1..60, a cell count that is not columns by rows, a style or view outside a map
// source's bounds), aborts.
void FuzzTiledImport(const std::string& name, const uint8_t* data, size_t size);
