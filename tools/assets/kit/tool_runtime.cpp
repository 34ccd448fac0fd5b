// The headless runtime the asset tool runs the game's file services in.
#include "kit/tool_runtime.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include "kit/tool_error.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/program_end.h"
#include "platform/utf8_path.h"

namespace {

std::unique_ptr<HeadlessHost> gHost;

// Nobody types at the tool: a wait for a key ends the run.
void NoKeys() { throw ProgramExit{1}; }

}  // namespace

void StartToolRuntime() {
  gHost = std::make_unique<HeadlessHost>(NoKeys);
  SetHost(gHost.get());
  SetStartDirectory(Utf8Path(std::filesystem::current_path()));
}

void RunGameService(const std::string& what, const std::function<void()>& service) {
  // The game's report and plain line are kept from standard error: the tool's error is one line,
  // made of the plain line (which names the file and says what failed), else the report.
  std::string plainLine, report;
  OnErrorReport = [&](const std::string& gameReport, const std::string& line) {
    report = gameReport;
    plainLine = line;
  };
  try {
    service();
    OnErrorReport = nullptr;
  } catch (const ProgramExit& exit) {
    OnErrorReport = nullptr;
    CloseFile();
    constexpr std::string_view kGamePrefix = "glimmerbrand: ";
    std::string message = plainLine.starts_with(kGamePrefix) ? plainLine.substr(kGamePrefix.size())
                          : report.empty()
                              ? std::string(ErrorMessage(static_cast<int16_t>(exit.status)))
                              : report;
    if (!message.starts_with(what)) message = what + ": " + message;
    throw ToolError(message);
  }
}
