// Comparing the active picture with the one shown: the whole of it for Differs, row by row from
// both ends for Take, so a walk that changes a band of the screen sends only that band.
#include "platform/kit/shown_picture.h"

#include <cstring>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"

ActivePicture PictureOfActiveMode() {
  switch (ActiveMode()) {
    case DisplayMode::Graphics: return {Screen.data(), kFrameWidth, kFrameHeight, 0xFF, 256};
    case DisplayMode::Message:
      return {MessageModeScreen.data(), kMessageWidth, kMessageHeight, 0x0F, 16};
    default: return {};
  }
}

bool ShownPicture::Differs() const {
  const DisplayMode mode = ActiveMode();
  if (mode != mode_) return true;
  if (mode == DisplayMode::Console) return false;
  if (CurrentPalette() != palette_) return true;
  return std::memcmp(PictureOfActiveMode().pixels, pixels_.data(), pixels_.size()) != 0;
}

ShownPicture::Change ShownPicture::Take(const ActivePicture& picture, bool everything) {
  const size_t bytes = static_cast<size_t>(picture.width) * picture.height;
  Change change;
  change.everything = everything || ActiveMode() != mode_ || CurrentPalette() != palette_ ||
                      pixels_.size() != bytes;
  change.lastRow = picture.height - 1;
  if (!change.everything) {
    auto rowDiffers = [&](int y) {
      const size_t at = static_cast<size_t>(y) * picture.width;
      return std::memcmp(picture.pixels + at, pixels_.data() + at, picture.width) != 0;
    };
    while (change.firstRow <= change.lastRow && !rowDiffers(change.firstRow)) ++change.firstRow;
    while (change.lastRow >= change.firstRow && !rowDiffers(change.lastRow)) --change.lastRow;
  }
  mode_ = ActiveMode();
  palette_ = CurrentPalette();
  pixels_.assign(picture.pixels, picture.pixels + bytes);
  return change;
}
