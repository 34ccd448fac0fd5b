// Temporary: commands still being written.
#include "commands.h"
#include "tool_error.h"
int RunImportPicture(const CommandLine&) { ToolFail("not yet available"); }
