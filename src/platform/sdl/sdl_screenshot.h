// F12 in the window: the picture shown, as an indexed PNG at its mode's own size, into the
// player's pictures folder.
#pragma once

#include "platform/kit/shown_picture.h"

// Writes `shown` and prints its path on standard output; a failure (or no picture) is said on
// standard error, and play goes on.
void TakeScreenshot(const ShownPicture& shown);
