// Turning a PNG from a paint program into a picture's palette indices: its own indices when it
// carries the game palette, else its colours matched, and an enlarged export shrunk back.
#pragma once

#include <string>

#include "data/data_view.h"
#include "kit/png_io.h"
#include "sources/picture_source.h"

// The picture `png` shows for tiles/NAME (`name` "grass1.mdt"), as palette indices of `palette`.
// A fully transparent pixel is colour 0; with `alphaThreshold` N (1 to 255) a pixel of alpha
// below N is too and any other is opaque, and with 0 a pixel neither opaque nor fully
// transparent is refused. Refused, naming `path` with the count of bad pixels and the first few:
// such pixels, colours no entry has (with the nearest entry), indices past the PNG's own
// palette, blocks of an enlarged picture that are not one colour; and a size that is no whole
// multiple of the picture's.
PictureSource PictureFromPng(const RgbaImage& png, const std::string& path, const std::string& name,
                             const GamePalette& palette, int alphaThreshold);
