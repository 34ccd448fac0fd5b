// The window program: parses the options before anything is opened (a bad one ends with status
// 2 and no window), opens the recording, changes into the start directory, then runs the game
// in the SDL window. The hash of the last frame shown is printed only when it serves a
// comparison: with --hash, or beside the recording's path with --record.
#include "app/window/window_program.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_hash.h"
#include "app/watching_host.h"
#include "app/window/start_directory.h"
#include "app/window/watched_play.h"
#include "app/window/window_options.h"
#include "app/window/window_recording.h"
#include "app/window/window_settings.h"
#include "gfx/icon.h"
#include "platform/error_line.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/sdl_host.h"
#include "platform/utf8_path.h"
#include "start/run_game.h"

namespace {

// Runs the game in `host` until it ends, through `watching` when a play is watched; gives its
// status and the hash of its last frame. The settings changed in play are saved when the
// settings screen closes and when the game ends.
int PlayInWindow(SdlHost& host, WatchingHost* watching, RunSettings& settings,
                 std::string& hashLine) {
  host.UseSettings(settings.InForce(), [&settings](const Settings& now) { settings.Save(now); });
  // The game's own end returns the display to the console after this; the frame shown last is
  // the one before.
  GameRunHooks hooks;
  bool opened = false;
  hooks.open = [&] {
    host.OpenWindow();
    settings.Started(host.CurrentSettings());
    opened = true;
  };
  hooks.atEnd = [&] { hashLine = DisplayHashLine(); };
  hooks.afterEnd = [&] {
    if (opened) settings.Save(host.CurrentSettings());
  };
  const GameRun run = watching ? RunGame(*watching, hooks) : RunGame(host, hooks);
  if (!run.started) {
    hashLine.clear();  // no window, no frame: the display error says why
  } else if (hashLine.empty()) {
    hashLine = DisplayHashLine();  // the window was closed
  }
  return run.status;
}

}  // namespace

int RunWindowProgram(int argc, const char* const* argv) {
  const ParsedWindowOptions parsed = ParseWindowOptions(argc, argv);
  if (parsed.end) return Finish(*parsed.end);
  const WindowOptions& options = parsed.options;
  RunSettings settings(options);
  if (options.settings) {
    std::cout << settings.Report();
    return StatusAfterOutput("glimmerbrand", 0);
  }

  // A reader of standard output that goes away (the hash line, a screenshot's path) must not
  // end the game: the write fails instead (as it always does on Windows, which has no SIGPIPE).
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // The recording is opened first: a relative FILE names a place from where the player is. A
  // run that ends before the game starts abandons it, still in the player's directory.
  std::optional<WindowRecording> recording;
  if (!options.recordFile.empty()) {
    recording.emplace(options.recordFile);
    if (!recording->Problem().empty()) return Finish(WindowFileError(recording->Problem()));
  }
  // The watched play is read from where the player is too.
  std::optional<WatchedPlay> watched;
  if (!options.watch.empty()) watched.emplace(options.watch);
  if (const std::string problem = EnterStartDirectory(options.dataDir); !problem.empty()) {
    return Finish(WindowFileError(problem));
  }
  std::vector<ScriptBatch> watchedBatches;
  if (watched) {
    std::string problem;
    watchedBatches = watched->BatchesFor(".", problem);
    if (!problem.empty()) return Finish(WindowFileError(problem));
  }
  // The desktop is asked only now, and only when a size was asked for on the command line (a
  // scale from the settings file that does not fit is shrunk below, for this run only).
  if (options.given.scale && options.scale > 1) {
    const int largest = LargestWindowScale(options.squarePixels);
    if (largest > 0 && options.scale > largest) {
      return Finish(WindowUsageError("--scale: " + std::to_string(options.scale) +
                                     " does not fit the desktop; the largest is " +
                                     std::to_string(largest)));
    }
  }

  // Recorded from here on: the game starts.
  if (recording && !recording->Start(Utf8Path(std::filesystem::current_path()))) {
    return kRecordingIncompleteStatus;
  }

  // The icon is drawn from the pictures of the directory the game starts in, as the installed
  // icons are drawn from the installed data; without them the window goes without.
  std::optional<IconImage> icon = IconFromData(".", kWindowIconSize);
  SdlVideoOptions video = settings.VideoOptions();
  if (!options.given.scale && video.scale > 1) {
    // The settings may come from a larger desktop: the largest that fits this one, this time.
    const int largest = LargestWindowScale(video.squarePixels);
    if (largest > 0) video.scale = std::min(video.scale, largest);
  }
  video.iconSize = icon ? icon->size : 0;
  video.iconRgba = icon ? std::move(icon->rgba) : std::vector<uint8_t>();
  SdlHost host(std::move(video));
  host.SetMappingFiles(settings.MappingFiles());
  if (settings.InForce().window.speak) host.StartSpeech();
  std::optional<WatchingHost> watching;
  if (watched) {
    // When the play's last key is taken its picture is the recording's last: its hash is
    // printed to compare with the replay's.
    watching.emplace(host, std::move(watchedBatches), [] {
      std::cout << "the watched play has ended; the keys are yours from here\n"
                << DisplayHashLine() << std::flush;
    });
  }
  std::string hashLine;
  const int status = PlayInWindow(host, watching ? &*watching : nullptr, settings, hashLine);
  if (recording) {
    std::cout << "recorded play: " << EscapeNonPrintable(options.recordFile) << "\n";
  }
  if (options.hash || !options.recordFile.empty()) std::cout << hashLine;
  const int printed = StatusAfterOutput("glimmerbrand", status);
  return recording ? recording->Finish(printed) : printed;
}
