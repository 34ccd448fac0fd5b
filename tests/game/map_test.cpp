// Reading map files into the grid, and the grid's bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/runtime_reset.h"

namespace {

// Checks LoadMap and the grid by writing small map files, loading them and comparing the globals
// that the load fills: MapStyle, ViewX, ViewY, LoadedMapName and MapGrid. Tests that load in a
// loop clear the grid first, so that cells left by one round cannot pass for those of the next.
// Where stray writes matter, the non-zero cells of the whole grid are counted as well as the
// expected ones read back.
class MapTest : public GameTest {};

TEST_F(MapTest, LineLayoutCarriesNoMeaning) {
  // Style 1, view at row 3 column 2, two rows of three cells.
  const std::vector<std::string> fields = {"1",    "3", "2",   "2",  "3", "-99",
                                           "1001", "7", "200", "-1", "30"};
  std::string onePerLine, oneLine, spaced;
  for (size_t i = 0; i < fields.size(); ++i) {
    onePerLine += fields[i] + "\r\n";
    oneLine += (i ? "," : "") + fields[i];
    spaced += (i ? "  " : " ") + fields[i];
  }
  const std::string rowPerLine = MapText({"1,3,2,2,3", "-99,1001,7", "200,-1,30"});
  // The same eleven fields in five layouts; the bare oneLine ends at the end of the file with no
  // line break, and spaced has blanks as its only separators.
  for (const std::string& text : {onePerLine, oneLine + "\r\n", oneLine, spaced, rowPerLine}) {
    MapGrid.Clear();
    Write("maps/layout.map", text);
    LoadMap("maps\\layout.map");
    EXPECT_EQ(MapStyle, 1);
    EXPECT_EQ(ViewY, 3);
    EXPECT_EQ(ViewX, 2);
    const int16_t expected[2][3] = {{-99, 1001, 7}, {200, -1, 30}};
    for (int row = 1; row <= 2; ++row) {
      for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(MapGrid(column, row), expected[row - 1][column - 1]) << text;
      }
    }
    int stored = 0;
    // No cell in the file is 0, so a count of six proves that nothing was written outside the two
    // rows of three.
    for (int16_t cell : MapGrid.cells) stored += cell != 0;
    EXPECT_EQ(stored, 6);
  }
}

TEST_F(MapTest, TheNameIsKeptAsTheGameGaveIt) {
  WriteMap("maps/gwendor.map", 0, 1, 2, {{1}});
  // The file was written in lower case with a forward slash; it must still be found, while
  // LoadedMapName keeps this spelling.
  LoadMap("MAPS\\Gwendor.map");
  EXPECT_EQ(LoadedMapName, "MAPS\\Gwendor.map");
  EXPECT_EQ(MapGrid(1, 1), 1);
}

TEST_F(MapTest, DeclaredSizesBeyondTheGridStoreWhatFitsAndReadEveryField) {
  const struct { int rows, cols; } sizes[] = {{99, 2}, {2, 61}, {61, 61}, {60, 60}};
  for (const auto& size : sizes) {
    // Cell k (from 0) holds k + 1, so its place in the grid shows how it was counted.
    std::string text = "0,5,6," + std::to_string(size.rows) + "," + std::to_string(size.cols);
    for (int k = 0; k < size.rows * size.cols; ++k) text += "," + std::to_string(k + 1);
    text += ",-5\r\n";  // after the last cell: ignored
    MapGrid.Clear();
    Write("maps/big.map", text);
    LoadMap("maps\\big.map");
    const int lastRow = std::min(size.rows, 60), lastCol = std::min(size.cols, 60);
    EXPECT_EQ(MapGrid(1, 1), 1);
    // Cells count by the declared width, not the stored one: for 2 rows of 61, the last stored
    // cell (60, 2) holds 1 * 61 + 60 = 121, and cell 61 of row 1 is read but dropped.
    EXPECT_EQ(MapGrid(lastCol, lastRow), (lastRow - 1) * size.cols + lastCol);
    EXPECT_EQ(MapGrid(1, 2), size.cols + 1);
    int stored = 0;
    for (int16_t cell : MapGrid.cells) stored += cell != 0;
    EXPECT_EQ(stored, lastRow * lastCol) << size.rows << "x" << size.cols;
    EXPECT_EQ(MapGrid(-9, -9), 0);
    EXPECT_EQ(ViewX, 6);

    // One field fewer than declared runs past the end of the file.
    text.resize(text.rfind(','));  // drop ",-5\r\n"
    text.resize(text.rfind(','));  // and the last cell
    Write("maps/big.map", text + "\r\n");
    // For 99x2 the missing cell lies in row 99, which would not be stored, yet its absence still
    // stops the load.
    EXPECT_EQ(FatalMessage([] { LoadMap("maps\\big.map"); }), "Input past end of file");
  }
}

TEST_F(MapTest, NoRowsOrNoColumnsStoreNothing) {
  for (const std::string header : {"1,2,3,0,5", "1,2,3,-4,5", "1,2,3,5,0", "1,2,3,5,-1"}) {
    MapGrid.Clear();
    // Only the header is read; the cell fields after it are never looked at.
    Write("maps/empty.map", MapText({header, "7,7,7,7,7"}));
    LoadMap("maps\\empty.map");
    EXPECT_EQ(MapGrid.cells, MapGridTable{}.cells) << header;
    EXPECT_EQ(ViewX, 3);
  }
}

TEST_F(MapTest, UnreadableMapsStop) {
  Write("maps/short.map", MapText({"1,2,3,2,2", "5,5,5"}));
  // Four header fields: the column count is missing.
  Write("maps/header.map", MapText({"1,2,3,2"}));
  Write("maps/blank.map", "   ");
  const struct {
    std::string name, message;
  } cases[] = {
      {"maps\\short.map", "Input past end of file"}, {"maps\\header.map", "Input past end of file"},
      {"maps\\blank.map", "Input past end of file"}, {"maps\\missing.map", "File not found"},
      {"nowhere\\gwendor.map", "Path not found"},
  };
  for (const auto& c : cases) {
    // The previous case stopped inside LoadMap, so file state is reset to keep the cases
    // independent.
    ResetFiles();
    EXPECT_EQ(FatalMessage([&] { LoadMap(c.name); }), c.message) << c.name;
  }
}

TEST_F(MapTest, GridCellsOutsideMinusNineToSixtyReadZeroAndIgnoreWrites) {
  const struct {
    int column, row;
    bool inside;
  } cells[] = {{-9, -9, true},      {60, 60, true},    {-9, 60, true},  {0, 0, true},
               {-10, 0, false},     {61, 0, false},    {0, -10, false}, {0, 61, false},
               {-100000, 5, false}, {5, 100000, false}};
  for (const auto& cell : cells) {
    MapGrid.Clear();
    MapGrid.Set(cell.column, cell.row, 42);
    EXPECT_EQ(MapGrid(cell.column, cell.row), cell.inside ? 42 : 0);
    int stored = 0;
    for (int16_t code : MapGrid.cells) stored += code != 0;
    // Catches a write that wraps into a neighbouring row: with 70 columns a row, an unchecked (61,
    // 0) would land on (-9, 1).
    EXPECT_EQ(stored, cell.inside ? 1 : 0) << cell.column << "," << cell.row;
  }
  // Columns vary fastest: (-8, -9) is the second cell, (-9, -8) the 71st.
  MapGrid.Clear();
  MapGrid.Set(-8, -9, 1);
  MapGrid.Set(-9, -8, 2);
  // The index is (column + 9) + 70 * (row + 9), which gives 1 here and 70 for (-9, -8).
  EXPECT_EQ(MapGrid.cells[1], 1);
  EXPECT_EQ(MapGrid.cells[70], 2);
}

TEST_F(MapTest, HeroStandsOnTheCellTenRightSixDownOfTheView) {
  ViewX = 5;
  ViewY = -3;
  // View (5, -3) plus 10 columns and 6 rows is cell (15, 3).
  MapGrid.Set(15, 3, 201);
  EXPECT_EQ(HeroCell().column, 15);
  EXPECT_EQ(HeroCell().row, 3);
  EXPECT_TRUE(HeroStandsOn(201));
  EXPECT_FALSE(HeroStandsOn(0));
  ViewX = 51;  // the hero's cell (61, 3) lies outside the grid and reads 0
  EXPECT_TRUE(HeroStandsOn(0));
}

}  // namespace
