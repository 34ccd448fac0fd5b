// glimmerbrand-replay [--data DIR] [--out DIR] [--hash] [--announce FILE] SCRIPT: plays a key
// script (a file, a pipe, or standard input for "-") or a play link through the game on the
// headless host, writing the snapshots the script asks for, then `final` (the script ran out) or
// `end` (the game ended by itself), and exits with the game's status. --announce writes the
// interface's announcements as a transcript, --gif the pictures as a clip; --link prints the
// play's link instead of playing it.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/data_fingerprint.h"
#include "app/play_link.h"
#include "app/runner/clip_run.h"
#include "app/runner/play_source.h"
#include "app/runner/replay.h"
#include "app/runner/script_input.h"
#include "app/runner/transcript.h"
#include "platform/error_line.h"

namespace {

constexpr int kRunnerFailureStatus = 3;

struct Options {
  std::string dataDir = ".";
  std::string outDir = ".";
  bool hash = false;
  std::string announceFile;  // empty: no transcript; "-": standard output
  bool link = false;
  ClipOptions clip;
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
  app.add_option("--announce", options.announceFile,
                 "Write every text the game shows, one line each after its virtual time, to FILE "
                 "(- for standard output)")
      ->type_name("FILE");
  app.add_flag("--link", options.link,
               "Print the play's link (#play=...) for the data in --data instead of playing it");
  app.add_option("--gif", options.clip.file,
                 "Write the play's pictures to FILE as an animated GIF, at the play's pace")
      ->type_name("FILE");
  app.add_option("--gif-scale", options.clip.scale,
                 "Each pixel of the clip N x N, 1 to 8 (default 1)")
      ->type_name("N")
      ->check(CLI::Range(1, 8).description(""));
  app.add_option("--gif-from", options.clip.from, "Start the clip at the snapshot NAME")
      ->type_name("NAME");
  app.add_option("--gif-to", options.clip.to, "End the clip at the snapshot NAME")
      ->type_name("NAME");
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
  return "cannot use --data " + EscapeNonPrintable(dir) + ": " + error.message();
}

// Empty when the snapshots can be written into `dir` (made when missing); else why not.
std::string OutDirProblem(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return "cannot use --out " + EscapeNonPrintable(dir) + ": " + error.message();
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    return "cannot use --out " + EscapeNonPrintable(dir) + ": " +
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

// The play read whole: a link's, or the script's when the options need it whole; not `whole`
// for a script the runner streams.
PlaySource WholePlay(const Options& options) {
  PlaySource play = ReadLinkPlay(options.script, options.dataDir);
  if (play.whole || !play.problem.empty()) return play;
  if (options.link || !options.clip.file.empty()) return ReadWholeScript(options.script);
  return play;
}

// How an error line names the play: a link by its kind alone, it may be long.
std::string ShownScript(const std::string& argument) {
  if (argument.find("#play=") != std::string::npos) return "play link";
  return argument == "-" ? "standard input" : EscapeNonPrintable(argument);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app("Plays a key script through Glimmerbrand without a window.", "glimmerbrand-replay");
  DescribeOptions(app, options);
  if (const auto end = ParseCommandLine(app, argc, argv)) return Finish(*end);
  // A reader of standard output that goes away must not end the run unsaid: the write fails.
  std::signal(SIGPIPE, SIG_IGN);
  for (const std::string& problem :
       {DataDirProblem(options.dataDir), OutDirProblem(options.outDir)}) {
    if (!problem.empty()) return Finish(FileError(app, problem));
  }
  Transcript transcript;
  if (const std::string problem = transcript.Open(options.announceFile); !problem.empty()) {
    return Finish(FileError(app, problem));
  }
  const PlaySource whole = WholePlay(options);
  if (!whole.problem.empty()) return Finish(FileError(app, whole.problem));
  if (whole.whole) {
    if (const std::string error = ScriptError(whole.script); !error.empty()) {
      std::cerr << ShownScript(options.script) << ": " << error << "\n";
      return kUsageStatus;
    }
    if (options.link) {
      std::cout << MakePlayLink(whole.script, DataFingerprint(options.dataDir)) << "\n";
      return StatusAfterOutput(app.get_name(), 0);
    }
  }
  ScriptStream script;
  std::string problem;
  if (!whole.whole && !script.Open(options.script, problem)) {
    return Finish(FileError(app, problem));
  }
  // A script that can be read twice is checked whole before the game starts, so a typo on its
  // last line costs no play; a stream is checked a line at a time as it plays.
  const std::string name = options.script == "-" ? "standard input" : options.script;
  if (!whole.whole && script.Rewind()) {
    if (const std::string error = CheckScript(script, name); !error.empty()) {
      std::cerr << error << "\n";
      return kUsageStatus;
    }
    script.Rewind();
  }
  try {
    const ReplayResult result =
        whole.whole ? RunReplayWithClip(ParseScript(whole.script), options.dataDir, options.outDir,
                                        transcript.Listener(), options.clip)
                    : RunReplay(StreamBatches(script, name), options.dataDir, options.outDir,
                                transcript.Listener());
    if (!result.problem.empty()) std::cerr << result.problem << "\n";
    if (!transcript.Finish()) {
      std::cerr << "glimmerbrand-replay: the transcript "
                << EscapeNonPrintable(options.announceFile) << " is incomplete\n";
      return kRunnerFailureStatus;
    }
    std::cout << result.console << (options.hash ? result.hashLine : "");
    return StatusAfterOutput(app.get_name(), result.status);
  } catch (const std::exception& failure) {
    std::cerr << "glimmerbrand-replay: " << EscapeNonPrintable(failure.what()) << "\n";
    return kRunnerFailureStatus;
  }
}
