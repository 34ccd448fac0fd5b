// The numbered input channels shared by the file services: each open channel holds the text of
// its file read so far (a block at a time, as the fields need it, up to a Ctrl-Z) and the read
// position. Bytes past the last field the game reads are never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/regular_file.h"

constexpr int16_t kFirstChannel = 1;
constexpr int16_t kLastChannel = 15;

struct InputChannel {
  std::string bytes;
  size_t position = 0;
  std::string shownName;  // how error lines name the file ("maps/gwendor.map")
  FileDescriptor file;    // open until its end or its Ctrl-Z has been read
};

// Reads the next block of the channel's file onto `bytes`, up to a Ctrl-Z; false when the file
// holds nothing more. A read error stops the program ("Path/File access error").
bool ReadMore(InputChannel& in);

// "maps/gwendor.map line 3": the file of `in` and the line `position` lies on, counting a
// carriage return with its line feed, a lone carriage return and a lone line feed each as one
// line end.
std::string ChannelPlace(const InputChannel& in, size_t position);

// The open channel `channel`; stops with "Bad file name or number" (52) when the number is outside
// 1..15 or nothing is open on it.
InputChannel& OpenChannel(int16_t channel);
