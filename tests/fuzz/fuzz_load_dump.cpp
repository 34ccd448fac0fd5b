// LoadDumpFile into a 260-byte picture buffer and a 1024-byte palette buffer: exactly the
// length word's bytes are copied when the file holds them, never a byte past the buffer, and
// every short or oversized dump stops with "Bad file mode".
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"

namespace {

constexpr uint8_t kFill = 0xA5;

void CheckLoad(const uint8_t* data, size_t size, size_t capacity) {
  std::vector<uint8_t> buffer(capacity, kFill);  // exactly sized, so ASan sees any overrun
  const int status = RunHeadless([&] { LoadDumpFile("dump.mdt", buffer); });
  size_t copied = 0;
  if (size < 7) {
    if (status != 54) std::abort();
  } else {
    const size_t length = data[5] | (data[6] << 8);
    const bool fits = length <= capacity;
    const bool whole = size >= 7 + length;
    if (status != (fits && whole ? -1 : 54)) std::abort();
    if (fits) copied = whole ? length : size - 7;
  }
  if (copied > 0 && std::memcmp(buffer.data(), data + 7, copied) != 0) std::abort();
  for (size_t i = copied; i < capacity; ++i) {
    if (buffer[i] != kFill) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("dump.mdt", data, size);
  CheckLoad(data, size, 260);
  CheckLoad(data, size, 1024);
  return 0;
}
