// The headless fixture with the game world's state reset too, pictures of one solid colour each
// put straight into their buffers, and map files written from a list of cells.
#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/map.h"
#include "game/view.h"
#include "gfx/tiles.h"
#include "gfx/world_fixture.h"
#include "platform/display.h"
#include "platform/display_types.h"

// Picture i of the load order is colour kPictureColour + i, so every picture is told apart on
// the screen.
constexpr int kPictureColour = 100;
inline uint8_t ColourOf(std::string_view picture) {
  return static_cast<uint8_t>(kPictureColour + PictureIndex(picture));
}

class GameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetWorld();
    SetDefaults();
    for (int i = 0; i < kPictureCount; ++i) {
      const std::vector<uint8_t> solid =
          SolidImage(16, 16, static_cast<uint8_t>(kPictureColour + i));
      std::copy(solid.begin(), solid.end(), PictureBuffers()[i].begin());
    }
    SetScreenMode(DisplayMode::Graphics);
  }

  // A map file: the five header fields on one line, then a row of cells a line.
  void WriteMap(const std::string& name, int style, int viewY, int viewX,
                const std::vector<std::vector<int>>& rows) {
    std::string text = std::to_string(style) + "," + std::to_string(viewY) + "," +
                       std::to_string(viewX) + "," + std::to_string(rows.size()) + "," +
                       std::to_string(rows.empty() ? 0 : rows[0].size()) + "\r\n";
    for (const std::vector<int>& row : rows) {
      for (size_t c = 0; c < row.size(); ++c) text += (c ? "," : "") + std::to_string(row[c]);
      text += "\r\n";
    }
    Write(name, text);
  }

  // Frame pixel colour at (x, y).
  static uint8_t At(const Frame& frame, int x, int y) { return frame[y * 320 + x]; }
};
