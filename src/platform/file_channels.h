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
  std::string shownName;  // how error lines name the file ("maps/gwendor.map")
};

// "maps/gwendor.map line 3": the file of `in` and the line `position` lies on, counting a
// carriage return with its line feed, a lone carriage return and a lone line feed each as one
// line end.
std::string ChannelPlace(const InputChannel& in, size_t position);

// The open channel `channel`; stops with "Bad file name or number" (52) when the number is outside
// 1..15 or nothing is open on it.
InputChannel& OpenChannel(int16_t channel);
