// glimmerbrand-replay [--data DIR] [--out DIR] [--hash] [--announce FILE] SCRIPT: plays a key
// script (a file, a pipe, or standard input for "-") or a play link through the game on the
// headless host, writing the snapshots the script asks for, then `final` (the script ran out) or
// `end` (the game ended by itself), and exits with the game's status. --announce writes the
// interface's announcements as a transcript, --gif the pictures as a clip; --link prints the
// play's link instead of playing it.
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/data_fingerprint.h"
#include "app/play_link.h"
#include "app/runner/gif_clip.h"
#include "app/runner/play_source.h"
#include "app/runner/replay.h"
#include "app/runner/transcript.h"

namespace {

constexpr int kRunnerFailureStatus = 3;

struct Options {
  std::string dataDir = ".";
  std::string outDir = ".";
  bool hash = false;
  bool link = false;
  std::string gifFile;
  int gifScale = 1;
  std::string gifFrom, gifTo;
  std::string announceFile;  // empty: no transcript; "-": standard output
  std::string script;
};

void DescribeOptions(CLI::App& app, Options& options) {
  SetUpCommandLine(app);
  app.add_option("--data", options.dataDir, "Start the game in DIR, its data directory (default .)")
      ->type_name("DIR");
  app.add_option("--out", options.outDir,
                 "Write the snapshots into DIR, made if missing (default .)")
      ->type_name("DIR");
  app.add_flag("--hash", options.hash,
               "Print the hash of the last frame and palette, as the window program does");
  app.add_flag("--link", options.link,
               "Print the play's link (#play=...) for the data in --data instead of playing it");
  app.add_option("--gif", options.gifFile,
                 "Write the play's pictures to FILE as an animated GIF, at the play's pace")
      ->type_name("FILE");
  app.add_option("--gif-scale", options.gifScale, "Each pixel of the clip N x N, 1 to 8 (default 1)")
      ->type_name("N")
      ->check(CLI::Range(1, 8).description(""));
  app.add_option("--gif-from", options.gifFrom, "Start the clip at the snapshot NAME")
      ->type_name("NAME");
  app.add_option("--gif-to", options.gifTo, "End the clip at the snapshot NAME")->type_name("NAME");
  app.add_option("--announce", options.announceFile,
                 "Write every text the game shows, one line each after its virtual time, to FILE "
                 "(- for standard output)")
      ->type_name("FILE");
  app.add_option("SCRIPT", options.script,
                 "The key script or play link to play (- for standard input)")
      ->type_name("")
      ->required();
  app.footer(
      "Script lines are batches of tokens: keys (up down left right esc space enter f1, a "
      "character, char:N, scan:N), snap:NAME and idle:N; see the README.");
}

// Empty when the game can start in `dir`; else why not.
std::string DataDirProblem(const std::string& dir) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(dir, error);
  if (!error && std::filesystem::is_directory(status)) return "";
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  return "cannot use --data " + dir + ": " + error.message();
}

// Empty when the snapshots can be written into `dir` (made when missing); else why not.
std::string OutDirProblem(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return "cannot use --out " + dir + ": " + error.message();
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    return "cannot use --out " + dir + ": " +
           std::error_code(errno, std::generic_category()).message();
  }
  return "";
}

// Where the transcript goes: standard output, a file opened now, or nowhere.
class Transcript {
 public:
  // Empty when `path` can be written (or is empty or "-"); else why not.
  std::string Open(const std::string& path) {
    path_ = path;
    if (path.empty() || path == "-") return "";
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (file_) return "";
    return "cannot use --announce " + path + ": " +
           std::error_code(errno, std::generic_category()).message();
  }
  HeadlessHost::AnnouncementListener Listener() {
    if (path_.empty()) return nullptr;
    std::ostream& out = path_ == "-" ? std::cout : file_;
    return [&out](int64_t nanos, std::string_view text, AnnounceKind kind) {
      out << TranscriptLine(nanos, text, kind);
    };
  }
  // False when a line could not be written.
  bool Finish() {
    std::ostream& out = path_ == "-" ? std::cout : file_;
    if (path_.empty()) return true;
    out.flush();
    return !out.fail();
  }

 private:
  std::string path_;
  std::ofstream file_;
};

// How an error line names the play: a link by its kind alone, it may be long.
std::string ShownScript(const std::string& argument) {
  return argument.find("#play=") != std::string::npos ? "play link" : argument;
}

// The run's moments the clip follows: from the start or the snapshot `from`, to the end or the
// snapshot `to`.
ReplayWatch ClipWatch(GifClip& clip, const Options& options) {
  if (options.gifFrom.empty()) clip.Start(0);
  ReplayWatch watch;
  watch.shown = [&clip](int64_t nanos) { clip.Show(nanos); };
  watch.snap = [&clip, &options](const std::string& name, int64_t nanos) {
    if (name == options.gifFrom) clip.Start(nanos);
    if (name == options.gifTo) clip.Finish(nanos);
  };
  watch.ended = [&clip](int64_t nanos) { clip.Finish(nanos); };
  return watch;
}

// Runs the play, with its clip when asked for one; the game's status, or the runner's failure.
int Play(const Options& options, const std::string& script,
         HeadlessHost::AnnouncementListener listener) {
  std::optional<GifClip> clip;
  if (!options.gifFile.empty()) {
    clip.emplace(options.gifFile, options.gifScale);
    if (!clip->Problem().empty()) throw std::runtime_error(clip->Problem());
    // A first run finds the palette the clip's colour table should be; the play runs the same
    // way every time.
    PaletteSurvey survey;
    ReplayWatch surveyWatch;
    surveyWatch.shown = [&survey](int64_t nanos) { survey.Show(nanos); };
    RunReplay(ParseScript(script), options.dataDir, options.outDir, nullptr, surveyWatch);
    clip->SetScreenPalette(survey.Longest());
  }
  const ReplayResult result =
      RunReplay(ParseScript(script), options.dataDir, options.outDir, std::move(listener),
                clip ? ClipWatch(*clip, options) : ReplayWatch{});
  if (clip) {
    for (const std::string& name : {options.gifFrom, options.gifTo}) {
      if (!name.empty() && script.find("snap:" + name) == std::string::npos) {
        throw std::runtime_error("the clip's snapshot " + name + " is not in the script");
      }
    }
    if (const std::string& problem = clip->Finish(0); !problem.empty()) {
      throw std::runtime_error(problem);
    }
  }
  std::cout << result.console << (options.hash ? result.hashLine : "") << std::flush;
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app("Plays a key script through Glimmerbrand without a window.", "glimmerbrand-replay");
  DescribeOptions(app, options);
  if (const auto end = ParseCommandLine(app, argc, argv)) return Finish(*end);
  for (const std::string& problem :
       {DataDirProblem(options.dataDir), OutDirProblem(options.outDir)}) {
    if (!problem.empty()) return Finish(FileError(app, problem));
  }
  Transcript transcript;
  if (const std::string problem = transcript.Open(options.announceFile); !problem.empty()) {
    return Finish(FileError(app, problem));
  }
  const PlaySource play = ReadPlay(options.script, options.dataDir);
  if (!play.problem.empty()) return Finish(FileError(app, play.problem));
  if (const std::string error = ScriptError(play.script); !error.empty()) {
    std::cerr << ShownScript(options.script) << ": " << error << "\n";
    return kUsageStatus;
  }
  if (options.link) {
    std::cout << MakePlayLink(play.script, DataFingerprint(options.dataDir)) << "\n";
    return 0;
  }
  try {
    const int status = Play(options, play.script, transcript.Listener());
    if (!transcript.Finish()) {
      std::cerr << "glimmerbrand-replay: the transcript " << options.announceFile
                << " is incomplete\n";
      return kRunnerFailureStatus;
    }
    return status;
  } catch (const std::exception& failure) {
    std::cerr << "glimmerbrand-replay: " << failure.what() << "\n";
    return kRunnerFailureStatus;
  }
}
