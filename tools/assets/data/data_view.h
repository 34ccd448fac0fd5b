// What the export commands draw with: the game's palette and pictures loaded from a data
// directory through the game's own loaders, and the mapping to 8-bit RGB.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/png_io.h"

// Index 0 (transparent) is shown in this colour so that it stands out.
constexpr uint32_t kTransparentShown = 0xFF00FF;

struct GamePalette {
  std::array<uint32_t, 256> rgb{};  // 0xRRGGBB, 6-bit components widened by Widen6To8
};

GamePalette LoadGamePalette(const std::string& dataDir);
// The data bytes of tiles/NAME.mdt ("grass1.mdt").
std::vector<uint8_t> LoadPictureBytes(const std::string& dataDir, const std::string& name);
// Draws an Image scaled with its top-left corner at (x, y); index 0 shows as magenta.
void DrawPicture(RgbImage& out, int x, int y, int scale, std::span<const uint8_t> image,
                 const GamePalette& palette);
// Loads every picture file present in DATA/tiles into the game's picture buffers (those
// missing stay zero) and returns the names that were missing.
std::vector<std::string> LoadPresentPictures(const std::string& dataDir);
