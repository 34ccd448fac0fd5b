// The map grid and the reading of a map file into it.
#include "game/map.h"

#include "game/game_state.h"
#include "platform/files.h"
#include "platform/read_field.h"

namespace {

constexpr int16_t kMapChannel = 1;

bool InGrid(int column, int row) {
  return column >= kGridMin && column <= kGridMax && row >= kGridMin && row <= kGridMax;
}

int CellIndex(int column, int row) { return (row - kGridMin) * kGridSize + (column - kGridMin); }

int16_t ReadNumber() {
  int16_t value = 0;
  ReadField(kMapChannel, value);
  return value;
}

}  // namespace

int16_t MapGridTable::operator()(int column, int row) const {
  return InGrid(column, row) ? cells[CellIndex(column, row)] : 0;
}

void MapGridTable::Set(int column, int row, int16_t code) {
  if (InGrid(column, row)) cells[CellIndex(column, row)] = code;
}

void MapGridTable::Clear() { cells.fill(0); }

void LoadMap(std::string_view fileName) {
  LoadedMapName = std::string(fileName);
  OpenInput(fileName, kMapChannel);
  MapStyle = ReadNumber();
  ViewY = ReadNumber();  // the view position comes row first
  ViewX = ReadNumber();
  const int16_t mapRows = ReadNumber();
  const int16_t mapCols = ReadNumber();
  // Every declared cell is read, but only rows and columns 1..60 have room in the grid; the
  // fields of a larger declared map beyond them are read and dropped. A size of 0 or less
  // stores nothing.
  for (int row = 1; row <= mapRows; ++row) {
    for (int column = 1; column <= mapCols; ++column) {
      const int16_t code = ReadNumber();
      if (row <= kMaxStoredSide && column <= kMaxStoredSide) MapGrid.Set(column, row, code);
    }
  }
  CloseFile(kMapChannel);
}

MapCell HeroCell() { return {ViewX + 10, ViewY + 6}; }

bool HeroStandsOn(int16_t code) {
  const MapCell hero = HeroCell();
  return MapGrid(hero.column, hero.row) == code;
}
