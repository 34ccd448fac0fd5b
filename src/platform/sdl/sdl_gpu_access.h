// Whether the window system could hand this process a GPU to draw with, for the present choice.
#pragma once

#include <string_view>

struct SDL_Window;

// On X11 a local connection to a server offering direct rendering (DRI3, DRI2 or NVIDIA's GLX);
// on Wayland a render node this process may open. False for other drivers: ChoosePresent asks
// their renderer instead.
bool WindowSystemGpu(SDL_Window* window, std::string_view driver);
