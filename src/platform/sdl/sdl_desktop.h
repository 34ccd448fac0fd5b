// What the desktop allows before a window is opened: the window program checks its --scale here.
#pragma once

// The largest N for which a window of N x 320x240 fits the desktop's usable area, or 0 when
// no display can be reached (the window's own opening then reports that).
int LargestWindowScale();
