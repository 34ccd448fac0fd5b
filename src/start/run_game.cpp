// The one place a program's run of the game catches the game's end.
#include "start/run_game.h"

#include <new>

#include "platform/error_line.h"
#include "platform/program_end.h"
#include "start/startup.h"

namespace {

// The host and the end hook for one run, put back however the run ends.
class RunScope {
 public:
  RunScope(Host& host, std::function<void()> atEnd) : previous_(&CurrentHost()) {
    SetHost(&host);
    BeforeConsoleReturn = std::move(atEnd);
  }
  ~RunScope() {
    BeforeConsoleReturn = nullptr;
    SetHost(previous_);
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  Host* previous_;
};

// Memory that ran out past the data reader's own check (which names the file and line) still
// ends in the numbered report on the screen, not in a crash. Gives the report's status.
int ReportOutOfMemory() {
  try {
    FailWith(7, "the memory ran out");
  } catch (const ProgramExit& end) {
    return end.status;
  }
}

}  // namespace

GameRun RunGame(Host& host, const GameRunHooks& hooks) {
  RunScope scope(host, hooks.atEnd);
  GameRun run;
  try {
    if (hooks.open) hooks.open();
    run.started = true;
    Main();
  } catch (const ProgramExit& end) {
    run.status = end.status;
  } catch (const std::bad_alloc&) {
    run.status = ReportOutOfMemory();
  }
  if (hooks.afterEnd) hooks.afterEnd();
  return run;
}
