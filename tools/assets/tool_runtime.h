// The game's runtime as the asset tool uses it: a headless host, the start directory, and game
// services whose FatalError becomes a ToolError naming what was being done.
#pragma once

#include <functional>
#include <string>

// Installs the headless host and makes the process's working directory the start directory.
void StartToolRuntime();
// Runs `service` (calls into the game's file services); a FatalError inside it stops the tool
// with "WHAT: <the runtime's error report>".
void RunGameService(const std::string& what, const std::function<void()>& service);
