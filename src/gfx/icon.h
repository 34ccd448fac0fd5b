// The game's icon, drawn from its own pictures: Brek facing the player, on a grass cell where
// the icon is large enough for the grass to read as ground. The same drawing gives the
// installed icons (through the asset tool) and the window's icon (handed to the window host as
// pixels).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The pictures the icon is drawn from, in tiles\ of a data directory.
inline constexpr const char* kIconHero = "yf1.mdt";
inline constexpr const char* kIconGround = "grass1.mdt";
// Below this size the grass is left out: at one or two screen pixels a picture pixel its
// speckles would blur into the hero, who stands out best alone.
inline constexpr int kIconGroundFrom = 48;

struct IconImage {
  int size = 0;               // width and height in pixels
  std::vector<uint8_t> rgba;  // 4 bytes a pixel (red, green, blue, alpha), row by row
};

// Draws the icon SIZE pixels square (16 or more): each 16x16 picture enlarged by the largest
// whole factor that fits, centred; what no picture covers, and the hero's colour 0 where no
// ground is drawn, is fully transparent. `palette` holds 0xRRGGBB for each index.
IconImage DrawIcon(int size, std::span<const uint8_t> hero, std::span<const uint8_t> ground,
                   const std::array<uint32_t, 256>& palette);

// The icon drawn from the files of the data directory DIR (tiles\yf1.mdt, tiles\grass1.mdt and
// nmedia.pal, in any letter case, as the game finds them); nothing when one of them is missing
// or not a whole picture or palette, so a window can go without an icon rather than stop.
std::optional<IconImage> IconFromData(const std::string& dir, int size);
