// Puts every display, keyboard, timing and file state back to how the program starts, so tests
// and successive headless runs begin alike. The installed host is left as it is.
#include "platform/runtime_reset.h"

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/runtime_internal.h"

void ResetRuntime() {
  ResetDisplay();
  LoadDefaultPalette();
  ResetTextOutput();
  ResetKeyboard();
  ResetTiming();
}

void ResetFiles() {
  CloseFile();
  ReturnToStartDirectory();
}

void ResetPlatform() {
  ResetRuntime();
  ResetFiles();
}
