// assets/tiles/NAME.txt: one picture drawn with legend characters that stand for palette
// entries, and its Image bytes for tiles/NAME.mdt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources/palette_source.h"

struct PictureSource {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row
};

// `name` is the picture file name ("grass1.mdt"); it decides the allowed size.
PictureSource ReadPictureSource(const std::string& path, const std::string& name,
                                const PaletteSource& palette);
// Refuses a size the game's picture buffers cannot take (16x16, or up to 9x9 for point.mdt).
void CheckPictureSize(const std::string& where, const std::string& name, int width, int height);
// The Image: width field W*8, height, pixels.
std::vector<uint8_t> ImageBytes(const PictureSource& picture);
// The source text of a picture. When `oldPath` holds a source that still reads, its comments,
// legend and keys are kept and only new colours get new legend lines; when its pixels are these,
// its bytes come back unchanged. Otherwise a legend is made from the colours in order.
std::string PictureSourceText(const std::string& name, const PictureSource& picture,
                              const PaletteSource& palette, const std::string& oldPath = "");
