// Start-up in its fixed order, then the key loop that walks, opens the menu and the shop.
#include "start/startup.h"

#include <string>

#include "game/game_state.h"
#include "game/map.h"
#include "game/map_names.h"
#include "game/movement.h"
#include "game/view.h"
#include "game/warps.h"
#include "gfx/palette_fx.h"
#include "gfx/tiles.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/runtime_reset.h"
#include "ui/dialogue.h"
#include "ui/font.h"
#include "ui/menu.h"
#include "ui/shop.h"
#include "ui/text_reset.h"
#include "ui/title_credits.h"

namespace {

void Walk(Direction direction) {
  StepHero(direction);
  KeyHandled = true;
  // Keys that arrived while the step slid are dropped: a held key walks at the repeat rate.
  FlushKeyboard();
}

void DispatchKey(const std::string& key) {
  if (key == kUpKey) {
    Walk(kUp);
  } else if (key == kDownKey) {
    Walk(kDown);
  } else if (key == kLeftKey) {
    Walk(kLeft);
  } else if (key == kRightKey) {
    Walk(kRight);
  } else if (key == kEscapeKey || key == kSpaceKey) {
    CommandMenu();
    KeyHandled = true;
  } else if (key == kMagicShopKey) {
    MagicShop();
    KeyHandled = true;
  }
}

}  // namespace

void ResetEverything() {
  ResetPlatform();
  ResetPictures();
  ResetWorld();
  ResetText();
}

void MainLoopPass() {
  const std::string key = ReadKey();
  if (!key.empty()) DispatchKey(key);
  if (!KeyHandled) return;
  CheckWarps();
  DrawView();
  KeyHandled = false;
}

void MainLoop() {
  for (;;) MainLoopPass();
}

void Main() {
  // The tables (picture buffers, MapGrid, BackBuffer, FontGlyphs, DialogueLines) are static and
  // zero-filled before this runs.
  LoadFont();
  LoadDialogue();
  SetDefaults();
  TitleScreen();
  LoadMap("maps\\gwendor.map");
  LoadTiles();
  SetScreenMode(DisplayMode::Graphics);
  LoadStartupPalette();
  ClearScreen();
  SetScreenMode(DisplayMode::Graphics);  // again, on purpose: see docs/FAITHFUL.md
  DrawView();
  AnnounceArrival();
  MainLoop();
}
