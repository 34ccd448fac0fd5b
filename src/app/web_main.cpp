// The game's entry in the browser: the data files are packed with the page and mounted at
// /data, which is the directory the game starts in; the game shows itself on the page's canvas
// and ends by unwinding here, where the page is told how it ended.
#include "platform/files.h"
#include "platform/web/web_host.h"
#include "start/run_game.h"

int main() {
  SetStartDirectory("/data");
  WebHost host;
  const int status = RunGame(host).status;
  host.ShowEnd(status);
  return status;
}
