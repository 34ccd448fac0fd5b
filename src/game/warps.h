// Warps: six cell codes that load another map and place the view, with a fade.
#pragma once

#include <optional>
#include <string_view>

struct ViewPosition {
  int16_t x, y;
};

void CheckWarps();
void MapTransition();
void ChangeMap(std::string_view fileName, std::optional<ViewPosition> startView);
