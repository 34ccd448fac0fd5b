// What the desktop allows before a window is opened: the window program checks its --scale here.
// And what the desktop is told of the window: its name for the desktop entry, its icon's size.
#pragma once

// The size of the window's icon, as the window system is handed it.
inline constexpr int kWindowIconSize = 64;

// Names the window as its desktop entry does, before SDL's video starts, unless the player's
// environment names it already: its X11 class "glimmerbrand" (the entry's StartupWMClass) and
// its Wayland application id, the entry's own name.
void NameWindowForDesktop();

// The largest N for which a window of N x 320x240 (N x 320x200 with `squarePixels`) fits the
// desktop's usable area, or 0 when no display can be reached (the window's own opening then
// reports that).
int LargestWindowScale(bool squarePixels);
