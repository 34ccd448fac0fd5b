// Warps: six cell codes that load another map and place the view, with a fade.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

struct ViewPosition {
  int16_t x, y;
};

struct Warp {
  int16_t code;
  std::string_view file;
  std::optional<ViewPosition> startView;  // none: the position stored in the file
};
// The six warps in the order CheckWarps tests them.
const std::array<Warp, 6>& WarpTable();

// Tests every warp in table order, each against the grid the warps before it left, so a warp that
// lands on a later warp's code warps again.
void CheckWarps();
// Fades to black (FadeOut(100)), draws the view while the screen is dark, fades in to nmedia.
void MapTransition();
// A new all-zero grid loaded from `fileName`, the view placed at `startView` (or where the file
// says), then MapTransition.
void ChangeMap(std::string_view fileName, std::optional<ViewPosition> startView);
