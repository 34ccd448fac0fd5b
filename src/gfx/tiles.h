// The 56 picture buffers and their loading from the directory "tiles".
#pragma once

#include <array>
#include <string_view>

#include "gfx/image.h"

constexpr int kPictureCount = 56;

// The picture file names in load order.
const std::array<std::string_view, kPictureCount>& PictureNames();
// The buffer of a picture by its file name ("grass1.mdt"); the name must be one of the 56.
ImageBuffer& Picture(std::string_view fileName);
// Index 0..55 of a picture name in load order, -1 when it is not one of them.
int PictureIndex(std::string_view fileName);
// All 56 buffers, in load order.
std::array<ImageBuffer, kPictureCount>& PictureBuffers();

// Loads every picture from "tiles\" into its buffer, then returns to the previous directory.
void LoadTiles();
// Zero-fills every buffer (start-up state, for tests).
void ResetPictures();
