// The layout of a memory-dump file: a 7-byte header (0xFD, a segment word, an offset word, the
// data's length word, little-endian), then the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

constexpr size_t kDumpHeaderBytes = 7;
constexpr uint8_t kDumpIdentification = 0xFD;

// The data length the header at the start of `bytes` gives; `bytes` holds the whole header.
constexpr size_t DumpDataLength(std::string_view bytes) {
  return static_cast<uint8_t>(bytes[5]) | static_cast<size_t>(static_cast<uint8_t>(bytes[6])) << 8;
}

// The data of the dump file whose bytes are `bytes`, when it is whole: the identification byte,
// the header, and all the data it gives, at most `capacity` bytes. Nothing otherwise. For
// readers that go without a broken file instead of stopping the game, as LoadDumpFile does.
constexpr std::optional<std::string_view> WholeDumpData(std::string_view bytes, size_t capacity) {
  if (bytes.size() < kDumpHeaderBytes || static_cast<uint8_t>(bytes[0]) != kDumpIdentification) {
    return std::nullopt;
  }
  const size_t length = DumpDataLength(bytes);
  if (length > capacity || bytes.size() < kDumpHeaderBytes + length) return std::nullopt;
  return bytes.substr(kDumpHeaderBytes, length);
}
