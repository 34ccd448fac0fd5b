// The numbered input channels shared by the file services. An open channel holds one block of
// its file at a time (read as the fields need it, up to a Ctrl-Z), the read position in it, and
// how many line ends came before it, so a field's line is known without keeping what was read.
// Bytes past the last field the game reads are never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/regular_file.h"

constexpr int16_t kFirstChannel = 1;
constexpr int16_t kLastChannel = 15;

// Where a channel's reading stands. A copy reads on from the same place independently (the
// file is read by offset), so a field can be looked over before it is taken.
struct ReadCursor {
  int fd = -1;                 // the channel's file, owned by the channel
  std::string block;           // the block being read
  size_t position = 0;         // the next byte of `block`
  int64_t nextOffset = 0;      // where in the file the block after it starts
  bool ended = false;          // the end or a Ctrl-Z was read: nothing more comes
  int64_t lineEnds = 0;        // line ends before block[counted]
  size_t counted = 0;          // how much of `block` the line count has passed
  bool returnPending = false;  // the last byte counted is a carriage return
};

struct InputChannel {
  std::string shownName;  // how error lines name the file ("maps/gwendor.map")
  FileDescriptor file;    // open until the channel is closed
  ReadCursor cursor;
};

// Replaces the used-up block of `in` by the next one (up to a Ctrl-Z); false when the file holds
// nothing more. A read error stops the program ("Path/File access error"). A channel so keeps
// one block only.
bool ReadNextBlock(ReadCursor& in);

// True when the cursor's bytes are used up and its file holds nothing more; otherwise the byte at
// the position is there to read.
inline bool AtEnd(ReadCursor& in) {
  while (in.position >= in.block.size()) {
    if (!ReadNextBlock(in)) return true;
  }
  return false;
}

// The line the cursor's position lies on, from 1, counting a carriage return with its line
// feed, a lone carriage return and a lone line feed each as one line end.
int64_t LineAt(ReadCursor& in);

// The open channel `channel`; stops with "Bad file name or number" (52) when the number is outside
// 1..15 or nothing is open on it.
InputChannel& OpenChannel(int16_t channel);
