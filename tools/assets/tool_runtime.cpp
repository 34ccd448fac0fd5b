// The headless runtime the asset tool runs the game's file services in.
#include "tool_runtime.h"

#include <filesystem>
#include <memory>

#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "tool_error.h"

namespace {

std::unique_ptr<HeadlessHost> gHost;

// Nobody types at the tool: a wait for a key ends the run.
void NoKeys() { throw ProgramExit{1}; }

}  // namespace

void StartToolRuntime() {
  gHost = std::make_unique<HeadlessHost>(NoKeys);
  SetHost(gHost.get());
  SetStartDirectory(std::filesystem::current_path().string());
}

void RunGameService(const std::string& what, const std::function<void()>& service) {
  size_t reportStart = gHost->ConsoleText().size();
  try {
    service();
  } catch (const ProgramExit& exit) {
    CloseFile();
    std::string report = gHost->ConsoleText().substr(reportStart);
    while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) {
      report.pop_back();
    }
    if (report.empty()) {
      report = std::string(ErrorMessage(static_cast<int16_t>(exit.status)));
    }
    throw ToolError(what + ": " + report);
  }
}
