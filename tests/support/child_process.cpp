// Runs a program in a child process with posix_spawn and waits for it, with a hang limit.
#include "support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

#include "support/test_support.h"

extern char** environ;

namespace {

// This process's environment less the named variables, as posix_spawn wants it.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    bool dropped = false;
    for (const std::string& name : names) {
      dropped = dropped || (text.starts_with(name) && text.substr(name.size()).starts_with("="));
    }
    if (!dropped) {
      environment.emplace_back(text);
    }
  }
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// The child's status; `peakRssKb` gets its peak resident memory.
int WaitWithHangLimit(pid_t child, const std::string& program, long& peakRssKb) {
  constexpr auto kHangLimit = std::chrono::seconds(60);
  const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
  int status = 0;
  while (true) {
    struct rusage usage {};
    const pid_t ended = wait4(child, &status, WNOHANG, &usage);
    if (ended == child) {
      peakRssKb = usage.ru_maxrss;  // kilobytes on Linux
      return ProcessExitStatus(status);
    }
    if (ended < 0 && errno != EINTR) {
      return -1;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << program << " did not end within a minute: killed";
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Writes `text` into the pipe's write end `fd` from a thread of its own, so that a child that
// reads slowly (or not at all) cannot block the wait for it. SIGPIPE is ignored in the test
// process: a child that ends without reading everything gives EPIPE here instead of a signal
// that would end the test.
std::thread FeedInput(int fd, std::string text) {
  signal(SIGPIPE, SIG_IGN);
  return std::thread([fd, text = std::move(text)] {
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    close(fd);
  });
}

}  // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& withoutVariables) {
  return RunChild(program, arguments, ChildOptions{withoutVariables, "", std::nullopt});
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const ChildOptions& options) {
  const std::string work = MakeScratchDir("child");
  const std::string outPath = work + "/out.txt", errPath = work + "/err.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int inputPipe[2] = {-1, -1};
  if (options.input) {
    if (pipe2(inputPipe, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "cannot make a pipe: " << std::strerror(errno);
      return {};
    }
    posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Last, so that the files above are opened from this process's directory.
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  std::vector<std::string> all = {program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Pointers(all);
  std::vector<std::string> environment = EnvironmentWithout(options.withoutVariables);
  std::vector<char*> envp = Pointers(environment);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ChildRun run;
  if (inputPipe[0] >= 0) close(inputPipe[0]);
  if (spawned != 0) {
    if (inputPipe[1] >= 0) close(inputPipe[1]);
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
    return run;
  }
  std::thread feeder;
  if (options.input) feeder = FeedInput(inputPipe[1], *options.input);
  run.status = WaitWithHangLimit(child, program, run.peakRssKb);
  if (feeder.joinable()) feeder.join();
  run.out = ReadWholeFile(outPath);
  run.err = ReadWholeFile(errPath);
  return run;
}
