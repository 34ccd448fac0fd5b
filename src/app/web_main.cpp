// The game's entry in the browser: the data files are packed with the page and mounted at
// /data, which is the directory the game starts in; the game shows itself on the page's canvas
// and ends by unwinding here, where the page is told how it ended and the display's frame hash.
// Every key the game takes is recorded in the window's --record format, so the page can offer
// the play as a script for glimmerbrand-replay.
#include <optional>
#include <string>

#include "app/frame_hash.h"
#include "app/replay.h"
#include "platform/directories.h"
#include "platform/runtime.h"
#include "platform/web/web_host.h"
#include "start/run_game.h"

namespace {

// The play as the window's --record writes it: a heading, then each key the game took after N
// empty polls as "idle:N TOKEN". Kept in a string: the page has no file to write, and the
// standard streams would double the download.
std::string recording =
    "# A play recorded by glimmerbrand in the browser: each line is a key the game took, after\n"
    "# the game found the keyboard empty N times (idle:N). The game started in the page's copy\n"
    "# of the game's data/ folder.\n"
    "# Replay: glimmerbrand-replay --hash --data DIR FILE (DIR: that data/ folder)\n";
long emptyPolls = 0;

void KeyRead(const std::string& key) {
  if (key.empty()) {
    ++emptyPolls;
    return;
  }
  recording += "idle:" + std::to_string(emptyPolls) + ' ' + TokenForKey(key) + '\n';
  emptyPolls = 0;
}

}  // namespace

int main() {
  SetStartDirectory("/data");
  WebHost host;
  host.OfferRecording(&recording);
  OnKeyRead = KeyRead;
  // The hash is of the last picture, taken as the window and the runner take it: just before
  // the display goes back to the console at the end.
  std::optional<uint64_t> hash;
  GameRunHooks hooks;
  hooks.atEnd = [&hash] { hash = DisplayHash(); };
  const int status = RunGame(host, hooks).status;
  OnKeyRead = nullptr;
  host.ShowEnd(status, hash.value_or(DisplayHash()));
  return status;
}
