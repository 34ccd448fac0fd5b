// SHA-256 (FIPS 180-4), for the data fingerprint: the same digest on every host and in the
// browser build, which has no system library for it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class Sha256 {
 public:
  Sha256();
  // Adds `bytes` to the message.
  void Update(std::string_view bytes);
  // The digest of everything added; the object is spent afterwards.
  std::array<uint8_t, 32> Finish();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> pending_{};
  size_t pendingSize_ = 0;
  uint64_t totalBytes_ = 0;
};
