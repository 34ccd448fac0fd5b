// Turning a PNG from a paint program into a picture's palette indices: its own indices when it
// carries the game palette, else its colours matched, and an enlarged export shrunk back.
#pragma once

#include <string>

#include "data/data_view.h"
#include "kit/png_io.h"
#include "sources/picture_source.h"

// The picture `png` shows for tiles/NAME (`name` "grass1.mdt"), as palette indices of `palette`.
// A fully transparent pixel is colour 0. Refused, naming `path`: a colour no entry has (with the
// nearest entry), an index past the PNG's own palette, a size that is no whole multiple of the
// picture's, a block of the multiple that is not one colour.
PictureSource PictureFromPng(const RgbaImage& png, const std::string& path, const std::string& name,
                             const GamePalette& palette);
