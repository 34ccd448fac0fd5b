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

void CheckWarps();
void MapTransition();
void ChangeMap(std::string_view fileName, std::optional<ViewPosition> startView);
