// The settings screen's picture: the game's picture as shown, dimmed, with the screen's panel
// drawn over it in the display's own 8x8 ROM font. The host shows it in place of the game's
// picture while the screen is open; the game's frames are never touched.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display_types.h"
#include "platform/kit/shown_picture.h"
#include "platform/sdl/settings_screen.h"

struct OverlayPicture {
  std::vector<uint8_t> pixels;  // kFrameWidth x kFrameHeight
  DisplayPalette palette{};
  // The picture as the present paths take it.
  ActivePicture Active() const;
};

// The panel of `screen` over `shown` in `palette` (the graphics mode's picture as shown; any
// other mode is not drawn under the panel, which then stands on black).
OverlayPicture ComposeSettingsOverlay(const SettingsScreen& screen, const ActivePicture& shown,
                                      const DisplayPalette& palette);
