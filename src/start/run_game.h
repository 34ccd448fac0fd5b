// Running the game on a host to its end, as every program does (the window program, the browser
// page, the headless runner): the host installed for the run, the game's end caught, its status
// given back.
#pragma once

#include <functional>

#include "platform/host.h"

struct GameRun {
  // What the game ended with: 0 from its own end or a closed window, the error's number from
  // FatalError.
  int status = 0;
  // False when `open` ended the run before the game started (a window that could not open).
  bool started = false;
};

struct GameRunHooks {
  // Runs first, with the host installed: a window host opens its window here.
  std::function<void()> open;
  // Runs as the display goes back to the console at the game's own end, while the last picture
  // is still shown (see BeforeConsoleReturn).
  std::function<void()> atEnd;
  // Runs once the game has ended however it ended, with the host still installed.
  std::function<void()> afterEnd;
};

// Installs `host`, runs `hooks.open` and then the game until it ends, then `hooks.afterEnd`;
// puts back the host that was installed before and clears the end hook.
GameRun RunGame(Host& host, const GameRunHooks& hooks = {});
