// ReadField as strings over an arbitrary text file: fields never hold a NUL, never hold more
// bytes than the file, and reading always ends with "Input past end of file".
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/read_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("fields.txt", data, size);
  size_t total = 0;
  const int status = RunHeadless([&] {
    OpenInput("fields.txt", 1);
    for (;;) {
      std::string value;
      ReadField(1, value);
      if (value.find('\0') != std::string::npos) std::abort();
      total += value.size();
      if (total > size) std::abort();
    }
  });
  if (status != 62) std::abort();
  return 0;
}
