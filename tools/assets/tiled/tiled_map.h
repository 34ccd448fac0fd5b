// Tiled maps: a map of the game written as a .tmx over the shared tileset, and a .tmx or .tmj
// that Tiled saved read back as a map source, refused with the file and the reason when it is
// nothing the game can take.
#pragma once

#include <string>
#include <vector>

#include "sources/map_source.h"
#include "tiled/tiled_tileset.h"

// Writes `map` as an orthogonal Tiled map of 16x16 cells: one CSV tile layer "cells" of exactly
// its columns by rows, style and start view as map properties, and an object layer "markers"
// labelling its warps, characters, shop, start view and the hero's start cell.
void WriteTmx(const std::string& path, const MapSource& map, const std::vector<GameTile>& tiles,
              const std::string& tsxFile);

// Reads a Tiled map saved as .tmx or .tmj whose one tileset is the game's.
MapSource ReadTiledMap(const std::string& path);
