// ResetEverything puts every layer's tables back, so one headless run or test never sees what
// the one before it left.
#include <string>

#include "game/game_state.h"
#include "game/map.h"
#include "game/view.h"
#include "gfx/tiles.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/text_output.h"
#include "ui/dialogue.h"
#include "ui/font.h"
#include "ui_fixture.h"

namespace {

using ResetTest = UiTest;

TEST_F(ResetTest, EveryLayersTablesGoBackToTheStart) {
  const Rgb defaultSeven = GetPaletteEntry(7);
  // Platform.
  SetScreenMode(DisplayMode::Message);
  PrintText("x", true);
  QueueKey("a");
  SetPaletteEntry(7, 1, 2, 3);
  // Graphics, game world and interface.
  PictureBuffers()[55][259] = 9;
  ViewX = 5;
  Gold = 100;
  MapGrid.Set(60, 60, 7);
  BackBuffer[63999] = 4;
  FontGlyphs(128, 8, 6) = 1;
  DialogueLines[100] = "left over";

  ResetEverything();
  EXPECT_EQ(ActiveMode(), DisplayMode::Console);
  EXPECT_EQ(TextRow(), 1);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(GetPaletteEntry(7), defaultSeven);
  EXPECT_EQ(PictureBuffers()[55][259], 0);
  EXPECT_EQ(ViewX, 0);
  EXPECT_EQ(Gold, 0);
  EXPECT_EQ(MapGrid(60, 60), 0);
  EXPECT_EQ(BackBuffer[63999], 0);
  EXPECT_EQ(FontGlyphs(128, 8, 6), 0);
  EXPECT_EQ(DialogueLines[100], "");
}

}  // namespace
