// What a host shows now: the display mode, the palette and the pixels it last put on the screen,
// kept so that a present which would change nothing costs no drawing, and so that only the rows
// that changed need drawing again. The window and the browser hosts both keep one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display_types.h"

// The picture of the active display mode as the screen takes it: its pixels, size, and the mask
// of its colours (the message mode has 16). No pixels in the console mode.
struct ActivePicture {
  const uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  uint8_t mask = 0xFF;
  int colours = 256;
};
ActivePicture PictureOfActiveMode();

class ShownPicture {
 public:
  // What Take found against the picture shown before: everything, or only the source rows from
  // `firstRow` to `lastRow` (none when firstRow > lastRow).
  struct Change {
    bool everything = true;
    int firstRow = 0, lastRow = -1;
  };

  // True when the active mode, its palette or its pixels differ from what is shown.
  bool Differs() const;
  // Records the active picture as shown, and says what changed; `everything` forces the whole.
  Change Take(const ActivePicture& picture, bool everything);

  DisplayMode Mode() const { return mode_; }
  const DisplayPalette& Palette() const { return palette_; }
  // The mode's pixels as shown, empty in the console mode.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

 private:
  DisplayMode mode_ = DisplayMode::Console;
  DisplayPalette palette_{};
  std::vector<uint8_t> pixels_;
};
