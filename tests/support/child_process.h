// Running one of the programs as a player would, in a process of its own: standard input empty
// (or fed through a pipe), standard output and standard error captured apart, its exit status
// read back. Programs are started from an argument vector, never through a shell, so paths with
// blanks or quotes in them reach the program as one argument.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ChildRun {
  int status = -1;  // the exit status (128 + the signal for one killed); -1 when it never ran
  std::string out, err;
  // The child's peak resident memory in kilobytes, once it has ended. The child starts as a
  // copy sharing this process's memory, so the figure is at least this process's own peak.
  long peakRssKb = -1;
};

struct ChildOptions {
  std::vector<std::string> withoutVariables;  // left out of the child's environment
  std::string workingDirectory;               // "" : this process's
  std::optional<std::string> input;           // written to a pipe on its standard input
};

// Runs `program` with `arguments`, its environment this process's less the variables named in
// `withoutVariables`. A program that has not ended after a minute hangs (on a FIFO, say): it is
// killed and fails the test, so the suite never hangs with it.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& withoutVariables = {});
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const ChildOptions& options);
