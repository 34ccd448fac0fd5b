// The game's entry: the data files are found from the directory it is started in, it shows
// itself in a window, and it ends by unwinding here with its exit status. It reads no
// command-line arguments.
#include <filesystem>

#include "game/startup.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sdl_host.h"

int main() {
  SetStartDirectory(std::filesystem::current_path().string());
  SdlHost host;
  SetHost(&host);
  try {
    host.OpenWindow();
    Main();
  } catch (const ProgramExit& end) {
    return end.status;
  }
}
