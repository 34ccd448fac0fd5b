// Reading the freshly written data files back with the game's own loaders.
#include "data/data_readback.h"

#include "game/game_state.h"
#include "game/map.h"
#include "kit/tool_error.h"
#include "kit/tool_runtime.h"
#include "platform/files.h"
#include "platform/read_field.h"

// Data files pass through the game's own routines inside RunGameService, and the results are
// compared with what the tool meant to write, or handed back as values. The verifiers stop at the
// first difference through ToolFail. The map functions work through the game's globals, so the
// grid is cleared before LoadMap and read before another load can replace it.
std::vector<uint8_t> LoadDumpBytes(const std::string& path) {
  // Loaded twice over buffers filled differently: the bytes the file supplied are the same in
  // both, so the first difference marks the end of the data.
  std::vector<uint8_t> low(0xFFFF, 0x00), high(0xFFFF, 0xFF);
  RunGameService(path, [&] {
    LoadDumpFile(path, low);
    LoadDumpFile(path, high);
  });
  size_t length = 0;
  // A three-byte file leaves 0x00 against 0xFF at index 3, so the length is 3. Data bytes that are
  // themselves 0x00 or 0xFF match in both buffers and are kept; an empty file gives an empty
  // vector.
  while (length < low.size() && low[length] == high[length]) {
    ++length;
  }
  low.resize(length);
  return low;
}

void WriteDumpVerified(const std::string& path, const std::vector<uint8_t>& bytes) {
  RunGameService(path, [&] { SaveDumpFile(path, bytes); });
  // The comparison covers the length too, so a short or long read fails, as does input of more
  // than 65535 bytes.
  if (LoadDumpBytes(path) != bytes) {
    ToolFail(path + ": reads back other bytes than were written");
  }
}

void VerifyMapFile(const std::string& path, const MapSource& map) {
  MapGrid.Clear();
  RunGameService(path, [&] { LoadMap(path); });
  if (MapStyle != map.style || ViewX != map.viewX || ViewY != map.viewY) {
    ToolFail(path + ": the game reads another style or view than the source gives");
  }
  // The whole grid is walked, not just the map's area, so a value that lands outside the stored
  // cells is caught.
  for (int row = kGridMin; row <= kGridMax; ++row) {
    for (int column = kGridMin; column <= kGridMax; ++column) {
      bool stored = row >= 1 && row <= map.rows && column >= 1 && column <= map.columns;
      // The grid counts from 1 and the cells from 0: with 20 columns, column 3 of row 2 is cells[1
      // * 20 + 3 - 1], the cell at 22.
      int16_t expected = stored ? map.cells[(row - 1) * map.columns + column - 1] : 0;
      if (MapGrid(column, row) != expected) {
        ToolFail(path + ": the game reads cell (" + std::to_string(column) + ", " +
                 std::to_string(row) + ") as " + std::to_string(MapGrid(column, row)) +
                 " instead of " + std::to_string(expected));
      }
    }
  }
}

void VerifyFontFile(const std::string& path, const std::string& text) {
  std::vector<int16_t> expected;
  for (char c : text) {
    if (c == '0' || c == '1') {
      expected.push_back(static_cast<int16_t>(c - '0'));
    }
  }
  if (expected.size() != 126 * 8 * 6) {
    ToolFail(path + ": the font must hold 6048 cells");
  }
  RunGameService(path, [&] {
    OpenInput(path, 1);
    for (size_t i = 0; i < expected.size(); ++i) {
      // Starting from -1, which is never expected, makes a read that leaves the value untouched
      // fail.
      int16_t value = -1;
      ReadField(1, value);
      if (value != expected[i]) {
        CloseFile(1);
        ToolFail(path + ": field " + std::to_string(i + 1) + " reads back as " +
                 std::to_string(value));
      }
    }
    CloseFile(1);
  });
}

void VerifyDialogueFile(const std::string& path, const std::vector<std::string>& talks) {
  RunGameService(path, [&] {
    OpenInput(path, 1);
    for (size_t i = 0; i < talks.size(); ++i) {
      std::string read;
      ReadField(1, read);
      if (read != talks[i]) {
        CloseFile(1);
        ToolFail(path + ": talk " + std::to_string(i + 1) + " reads back as \"" + read + "\"");
      }
    }
    CloseFile(1);
  });
}

MapSource ReadDataMap(const std::string& path) {
  int16_t header[5] = {};  // style, ViewY, ViewX, rows, columns, as the game reads them
  RunGameService(path, [&] {
    OpenInput(path, 1);
    for (int16_t& field : header) {
      ReadField(1, field);
    }
    CloseFile(1);
  });
  // The file stores ViewY before ViewX while MapSource takes viewX first, hence header[2] before
  // header[1].
  MapSource map{header[0], header[2], header[1], header[3], header[4], {}};
  // The declared size is checked before LoadMap is run on the file.
  if (map.rows < 1 || map.rows > kMaxStoredSide || map.columns < 1 ||
      map.columns > kMaxStoredSide) {
    ToolFail(path + ": the map declares " + std::to_string(map.rows) + " rows and " +
             std::to_string(map.columns) + " columns; a map holds 1 to 60 of each");
  }
  MapGrid.Clear();
  RunGameService(path, [&] { LoadMap(path); });
  for (int row = 1; row <= map.rows; ++row) {
    for (int column = 1; column <= map.columns; ++column) {
      map.cells.push_back(MapGrid(column, row));
    }
  }
  return map;
}
