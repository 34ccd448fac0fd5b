// On Windows SDL's own advice holds: its renderer (Direct3D where there is a GPU, its software
// renderer otherwise) is asked, which ChoosePresent does for every driver but X11 and Wayland.
#include "platform/sdl/sdl_gpu_access.h"

bool WindowSystemGpu(SDL_Window*, std::string_view) { return false; }
