// What the desktop allows before a window is opened: the window program checks its --scale here.
#pragma once

// The size a window is a whole multiple of: 320x240 at 4:3, 320x200 with square pixels.
struct WindowUnit {
  int width = 320, height = 240;
};
constexpr WindowUnit WindowSizeUnit(bool squarePixels) {
  return squarePixels ? WindowUnit{320, 200} : WindowUnit{320, 240};
}
// The size of the window's icon, as the window system is handed it.
constexpr int kWindowIconSize = 64;

// Names the window as its desktop entry does, before SDL's video starts, unless the player's
// environment names it already: its X11 class "glimmerbrand" (the entry's StartupWMClass) and
// its Wayland application id, the entry's own name.
void NameWindowForDesktop();

// The largest N for which a window of N times the unit fits the desktop's usable area, or 0
// when no display can be reached (the window's own opening then reports that).
int LargestWindowScale(bool squarePixels);
