// The game's entry in the browser: the data files are packed with the page and mounted at
// /data, which is the directory the game starts in; the game shows itself on the page's canvas
// and ends by unwinding here, where the page is told how it ended and the display's frame hash.
// Every key the game takes is recorded as the window's --record writes it, into a string the
// page offers as a script for glimmerbrand-replay: the page has no file to write, and the
// standard streams would double the download.
// Started as "--watch FILE" the page watches the play in FILE (a shared link the page has
// unpacked and checked against the data's fingerprint) through the watching host; the page's
// own controls reach it through the Web* functions at the end.
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_fingerprint.h"
#include "app/frame_hash.h"
#include "app/play_recorder.h"
#include "app/watching_host.h"
#include "platform/directories.h"
#include "platform/keyboard.h"
#include "platform/kit/text_lines.h"
#include "platform/web/web_host.h"
#include "start/run_game.h"

namespace {

// Kept past main's end: the page asks for the play once the game has ended.
std::string recording;
std::optional<PlayRecorder> recorder;
std::string fingerprint;
WatchingHost* watching = nullptr;
std::string watchEndHash;  // the frame hash when the watched play's last key was taken

std::vector<ScriptBatch> BatchesInFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<ScriptBatch> batches;
  std::string_view rest = text;
  while (!rest.empty()) {
    if (std::optional<ScriptBatch> batch = LineBatch(TakeLine(rest))) {
      batches.push_back(std::move(*batch));
    }
  }
  return batches;
}

}  // namespace

int main(int argc, char** argv) {
  SetStartDirectory("/data");
  // Kept past main's end too: the page's Save and Share ask the host for the play after the
  // game has ended.
  static WebHost host;
  host.OfferRecording(&recording);
  // The data is packed with the page, so its fingerprint is the native one of data/.
  recorder.emplace(
      [](std::string_view text) {
        recording += text;
        return true;
      },
      TodaysHeading(GLIMMER_VERSION, DataFingerprint("/data")), nullptr);
  OnKeyRead = [](const std::string& key) { recorder->KeyRead(key); };
  std::optional<WatchingHost> watched;
  if (argc == 3 && std::string_view(argv[1]) == "--watch") {
    watched.emplace(host, BatchesInFile(argv[2]), [] {
      const std::string line = DisplayHashLine();
      watchEndHash = line.substr(line.find(':') + 2, 16);
    });
    watching = &*watched;
  }
  // The hash is of the last picture, taken as the window and the runner take it: just before
  // the display goes back to the console at the end.
  std::optional<uint64_t> hash;
  GameRunHooks hooks;
  hooks.atEnd = [&hash] { hash = DisplayHash(); };
  const int status = (watched ? RunGame(*watched, hooks) : RunGame(host, hooks)).status;
  OnKeyRead = nullptr;
  watching = nullptr;
  // A play whose last key ends the game ends its replay there, on the game's last picture.
  if (watched && watched->AllKeysGiven() && watchEndHash.empty()) {
    static constexpr char kHex[] = "0123456789abcdef";
    const uint64_t last = hash.value_or(DisplayHash());
    for (int shift = 60; shift >= 0; shift -= 4) watchEndHash += kHex[(last >> shift) & 15];
  }
  host.ShowEnd(status, hash.value_or(DisplayHash()));
  return status;
}

// The page's side of a shared play: the data's fingerprint (for a link's check and for the
// links the page makes), the watch's state and its controls.
extern "C" {

const char* WebDataFingerprint() {
  if (fingerprint.empty()) fingerprint = DataFingerprint("/data");
  return fingerprint.c_str();
}

// Bit 0: watching; bit 1: paused; bit 2: the play ran out (the hash is WebWatchEndHash's);
// bits 4 and up: the speed.
int WebWatchState() {
  const int ended = watchEndHash.empty() ? 0 : 4;
  if (!watching) return ended;
  return (watching->Watching() ? 1 : 0) | (watching->Paused() ? 2 : 0) | ended |
         watching->Speed() << 4;
}

// 0: pause or resume; 1, 2, 4: that speed.
void WebWatchControl(int control) {
  if (!watching || !watching->Watching()) return;
  if (control == 0) {
    watching->SetPaused(!watching->Paused());
  } else {
    watching->SetSpeed(control);
  }
}

const char* WebWatchEndHash() { return watchEndHash.c_str(); }

}  // extern "C"
