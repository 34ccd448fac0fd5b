// The numbered input channels shared by the file services: each open channel holds the whole
// text of its file (up to a Ctrl-Z) and the read position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int16_t kFirstChannel = 1;
constexpr int16_t kLastChannel = 15;

struct InputChannel {
  std::string bytes;
  size_t position = 0;
};

// The open channel `channel`; stops with "Bad file name or number" (52) when the number is outside
// 1..15 or nothing is open on it.
InputChannel& OpenChannel(int16_t channel);
