// The game's runtime as the asset tool uses it: a headless host, the start directory, and game
// services whose FatalError becomes a one-line ToolError naming the file and what failed.
#pragma once

#include <functional>
#include <string>

// Installs the headless host and makes the process's working directory the start directory.
void StartToolRuntime();
// Runs `service` (calls into the game's file services); a FatalError inside it stops the tool
// with the game's plain error line ("WHAT: what failed"), not its report on standard error.
void RunGameService(const std::string& what, const std::function<void()>& service);
