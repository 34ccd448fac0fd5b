// UTF-8 paths through the standard library's char8_t forms, which mean UTF-8 on every system
// (its plain char forms mean the system's narrow encoding, which on Windows is not UTF-8).
#include "platform/utf8_path.h"

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
