// The entry point of the Windows programs. Windows hands a program its command line as UTF-16;
// the programs take their arguments as UTF-8, as on Linux, so each program's own main is
// compiled as Utf8Main (the build names it so, as SDL's SDL_main does) and called from here
// with the arguments converted. Linked with -municode, so the C runtime starts at wmain.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/windows/windows_text.h"

int Utf8Main(int argc, char** argv);

int wmain(int argc, wchar_t** argv) {
  // Standard input and output carry their bytes as they are, as on Linux: in the C runtime's
  // text mode every LF written would become CR LF (a console starts a new line at an LF alone).
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(Utf8FromWide(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return Utf8Main(argc, pointers.data());
}
