// Where the running program's own file is, for the data installed beside it.
#pragma once

#include <filesystem>

// The running program's file (resolved, absolute); empty when the system does not say.
std::filesystem::path RunningProgram();
