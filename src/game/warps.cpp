// Warps: six cell codes that load another map, place the view and fade through black.
#include "game/warps.h"

#include <array>

#include "game/game_state.h"
#include "game/map.h"
#include "game/map_names.h"
#include "game/view.h"
#include "gfx/palette_fx.h"

namespace {

// Tested in this order, each against the grid as the warps before it left it.
const std::array<Warp, 6> kWarpTable = {{
    {200, "maps\\castle1.map", std::nullopt},
    {300, "maps\\gwendor.map", ViewPosition{28, 29}},
    {400, "maps\\castle2.map", ViewPosition{2, 6}},
    {401, "maps\\castle1.map", ViewPosition{-2, -2}},
    {201, "maps\\town1.map", ViewPosition{4, 23}},
    {301, "maps\\gwendor.map", ViewPosition{10, 33}},
}};

}  // namespace

const std::array<Warp, 6>& WarpTable() { return kWarpTable; }

void CheckWarps() {
  // Independent tests, not alternatives: a warp that lands on a later row's code warps again.
  for (const Warp& warp : kWarpTable) {
    if (HeroStandsOn(warp.code)) ChangeMap(warp.file, warp.startView);
  }
}

void ChangeMap(std::string_view fileName, std::optional<ViewPosition> startView) {
  MapGrid.Clear();
  LoadMap(fileName);
  if (startView) {
    ViewX = startView->x;
    ViewY = startView->y;
  }
  MapTransition();
}

void MapTransition() {
  FadeOut(100);
  // The new view is composed and shown while the screen is dark.
  DrawView();
  FadeIn("nmedia");
  AnnounceArrival();
}
