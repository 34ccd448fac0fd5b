// Temporary: commands still being written.
#include "commands.h"
#include "tool_error.h"
int RunBuild(const CommandLine&) { ToolFail("build: not yet available"); }
int RunCheck(const CommandLine&) { ToolFail("check: not yet available"); }
int RunExportPicture(const CommandLine&) { ToolFail("not yet available"); }
int RunExportPalette(const CommandLine&) { ToolFail("not yet available"); }
int RunExportFont(const CommandLine&) { ToolFail("not yet available"); }
int RunExportMap(const CommandLine&) { ToolFail("not yet available"); }
int RunExportAll(const CommandLine&) { ToolFail("not yet available"); }
int RunImportPicture(const CommandLine&) { ToolFail("not yet available"); }
