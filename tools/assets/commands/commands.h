// The asset tool's commands; each returns the process exit status.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  std::vector<std::string> arguments;
  int scale = 0;           // --scale N, 0 when not given
  int alphaThreshold = 0;  // --alpha-threshold N, 0 when not given
};

int RunBuild(const CommandLine& line);
int RunCheck(const CommandLine& line);
int RunRomFont(const CommandLine& line);
int RunExportPicture(const CommandLine& line);
int RunExportIcon(const CommandLine& line);
int RunExportPalette(const CommandLine& line);
int RunExportFont(const CommandLine& line);
int RunExportMap(const CommandLine& line);
int RunExportAll(const CommandLine& line);
int RunImportPicture(const CommandLine& line);
int RunExportTiled(const CommandLine& line);
int RunImportTiled(const CommandLine& line);
int RunExportCells(const CommandLine& line);
