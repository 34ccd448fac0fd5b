// The game's entry in the browser: the data files are packed with the page and mounted at
// /data, which is the directory the game starts in; the game shows itself on the page's canvas
// and ends by unwinding here, where the page is told how it ended.
#include "start/startup.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/web/web_host.h"

int main() {
  SetStartDirectory("/data");
  WebHost host;
  SetHost(&host);
  int status = 0;
  try {
    Main();
  } catch (const ProgramExit& end) {
    status = end.status;
  }
  host.ShowEnd(status);
  return status;
}
