// The game's entry in the browser: the data files are packed with the page and mounted at
// /data, which is the directory the game starts in; the game shows itself on the page's canvas
// and ends by unwinding here, where the page is told how it ended and the display's frame hash.
// Every key the game takes is recorded as the window's --record writes it, into a string the
// page offers as a script for glimmerbrand-replay: the page has no file to write, and the
// standard streams would double the download.
#include <optional>
#include <string>

#include "app/frame_hash.h"
#include "app/play_recorder.h"
#include "platform/directories.h"
#include "platform/runtime.h"
#include "platform/web/web_host.h"
#include "start/run_game.h"

namespace {

// Kept past main's end: the page asks for the play once the game has ended.
std::string recording;
PlayRecorder recorder(
    [](std::string_view text) {
      recording += text;
      return true;
    },
    "the page's copy of the game's data/ folder", nullptr);

}  // namespace

int main() {
  SetStartDirectory("/data");
  WebHost host;
  host.OfferRecording(&recording);
  OnKeyRead = [](const std::string& key) { recorder.KeyRead(key); };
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
