// glimmerbrand-replay [--data DIR] [--out DIR] SCRIPT: plays a key script through the game on
// the headless host, writing the snapshots the script asks for, then `final` (the script ran
// out) or `end` (the game ended by itself), and exits with the game's status.
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/replay.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kRunnerFailureStatus = 3;

struct Options {
  std::string dataDir = ".";
  std::string outDir = ".";
  std::string script;
};

int Usage(const std::string& problem) {
  std::cerr << "glimmerbrand-replay: " << problem << "\n"
            << "usage: glimmerbrand-replay [--data DIR] [--out DIR] SCRIPT\n";
  return kUsageStatus;
}

// Fills `options`; returns an error text, empty when the arguments are good.
std::string ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--data" || argument == "--out") {
      if (i + 1 == argc) return argument + " needs a directory";
      (argument == "--data" ? options.dataDir : options.outDir) = argv[++i];
    } else if (argument.starts_with("-") && argument != "-") {
      return "unknown option " + argument;
    } else if (!options.script.empty()) {
      return "more than one script given";
    } else {
      options.script = argument;
    }
  }
  return options.script.empty() ? "no script given" : "";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::string problem = ParseArguments(argc, argv, options); !problem.empty()) {
    return Usage(problem);
  }
  std::string text, problem;
  if (!ReadScriptFile(options.script, text, problem)) return Usage(problem);
  if (const std::string error = ScriptError(text); !error.empty()) {
    std::cerr << options.script << ": " << error << "\n";
    return kUsageStatus;
  }
  try {
    const ReplayResult result = RunReplay(ParseScript(text), options.dataDir, options.outDir);
    std::cout << result.console << std::flush;
    return result.status;
  } catch (const std::exception& failure) {
    std::cerr << "glimmerbrand-replay: " << failure.what() << "\n";
    return kRunnerFailureStatus;
  }
}
