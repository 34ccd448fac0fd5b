// Temporary: commands still being written.
#include "commands.h"
#include "tool_error.h"
int RunExportPicture(const CommandLine&) { ToolFail("not yet available"); }
int RunExportPalette(const CommandLine&) { ToolFail("not yet available"); }
int RunExportFont(const CommandLine&) { ToolFail("not yet available"); }
int RunExportMap(const CommandLine&) { ToolFail("not yet available"); }
int RunExportAll(const CommandLine&) { ToolFail("not yet available"); }
int RunImportPicture(const CommandLine&) { ToolFail("not yet available"); }
