// Opening and closing the numbered input channels, and loading and saving memory-dump files
// (laid out as dump_format.h says).
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/directories.h"
#include "platform/dump_format.h"
#include "platform/error_line.h"
#include "platform/file_channels.h"
#include "platform/game_paths.h"
#include "platform/regular_file.h"
#include "platform/utf8_path.h"

namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z: a text file ends here whatever follows

std::optional<InputChannel> gChannels[kLastChannel + 1];

bool ValidChannel(int16_t channel) { return channel >= kFirstChannel && channel <= kLastChannel; }

// Stops the program when the file `name` is not a regular file (a directory, a FIFO, a device)
// or cannot be opened or read.
void CheckGameFile(const FileRead& file) {
  switch (file.status) {
    case FileReadStatus::Read: break;
    case FileReadStatus::Missing:  // a link to nowhere
      FailWith(53, "file not found (a link to nothing)");
    case FileReadStatus::NotRegular: FailWith(75, "is " + file.kind + ", not a file");
    case FileReadStatus::Refused: FailWith(75, "cannot be read (" + file.reason + ")");
  }
}

// The bytes of the file `name` resolves to, at most `limit`.
FileRead ReadGameFile(std::string_view name, size_t limit) {
  FileRead file = ReadRegularFile(ExistingFilePath(name), limit);
  CheckGameFile(file);
  return file;
}

}  // namespace

InputChannel& OpenChannel(int16_t channel) {
  if (!ValidChannel(channel) || !gChannels[channel]) {
    FailWith(52, "nothing is open on channel " + std::to_string(channel));
  }
  return *gChannels[channel];
}

void OpenInput(std::string_view name, int16_t channel) {
  FailurePlace place([name] { return ShownName(name); });
  if (!ValidChannel(channel))
    FailWith(52, "channel " + std::to_string(channel) + " is not 1 to 15");
  if (gChannels[channel]) {
    FailWith(55, "channel " + std::to_string(channel) + " already has " +
                     gChannels[channel]->shownName + " open");
  }
  // Nothing is read yet: the fields read the file as far as they need.
  InputChannel opened{ShownName(name), FileDescriptor(), ReadCursor()};
  FileRead refusal;
  if (OpenRegularFile(ExistingFilePath(name), opened.file, refusal) != FileReadStatus::Read) {
    CheckGameFile(refusal);
  }
  opened.cursor.fd = opened.file.get();
  gChannels[channel] = std::move(opened);
}

namespace {

// Enough for most of the game's files at once (fontdata.dat, the largest, is about 13 KB).
constexpr size_t kBlockBytes = 16384;

// Counts the line ends in block[counted, to): a carriage return is one unless a line feed
// follows it, and the one a block ends with waits for the next block's first byte.
void CountLineEnds(ReadCursor& in, size_t to) {
  for (size_t i = in.counted; i < to; ++i) {
    const char c = in.block[i];
    if (in.returnPending && c != '\n') ++in.lineEnds;
    in.returnPending = c == '\r';
    if (c == '\n') ++in.lineEnds;
  }
  in.counted = std::max(in.counted, to);
}

}  // namespace

bool ReadNextBlock(ReadCursor& in) {
  if (in.ended) return false;
  CountLineEnds(in, in.block.size());
  in.position = 0;
  in.counted = 0;
  std::string reason;
  const long got = ReadBlockAt(in.fd, in.nextOffset, kBlockBytes, in.block, reason);
  // A field is being read: the error line names the file and the field's line.
  if (got < 0) FailWith(75, "cannot be read (" + reason + ")");
  in.nextOffset += got;
  const size_t mark = in.block.find(kEndOfFileMark);
  if (mark != std::string::npos) in.block.resize(mark);
  // At the end or at the Ctrl-Z, whatever follows is never read.
  in.ended = got == 0 || mark != std::string::npos;
  return !in.block.empty();
}

int64_t LineAt(ReadCursor& in) {
  CountLineEnds(in, in.position);
  // A carriage return just before the position ends its line: the reader takes a line feed
  // after one with it, so no field starts between the two.
  return 1 + in.lineEnds + (in.returnPending ? 1 : 0);
}

void CloseFile(int16_t channel) {
  if (ValidChannel(channel)) gChannels[channel].reset();
}

void CloseFile() {
  for (std::optional<InputChannel>& channel : gChannels) channel.reset();
}

void LoadDumpFile(std::string_view name, std::span<uint8_t> destination) {
  FailurePlace place([name] { return ShownName(name); });
  // Nothing past the header and the data that fit the buffer is ever read.
  const FileRead file = ReadGameFile(name, kDumpHeaderBytes + destination.size());
  const std::string& bytes = file.bytes;
  if (bytes.size() < kDumpHeaderBytes) {
    FailWith(54, std::to_string(bytes.size()) + " bytes, shorter than the 7-byte header");
  }
  const size_t length = DumpDataLength(bytes);
  // A dump bigger than the buffer would overrun it: stop before writing anything, so a picture
  // of the wrong size is reported instead of silently cut or corrupting memory.
  if (length > destination.size()) {
    FailWith(54, "holds " + std::to_string(length) + " data bytes where " +
                     std::to_string(destination.size()) + " are expected");
  }
  const size_t got = std::min(length, bytes.size() - kDumpHeaderBytes);
  std::copy_n(bytes.begin() + kDumpHeaderBytes, got, destination.begin());
  if (got < length) {  // the bytes that were there have been copied
    FailWith(54, "ends after " + std::to_string(got) + " of its " + std::to_string(length) +
                     " data bytes");
  }
}

void SaveDumpFile(std::string_view name, std::span<const uint8_t> source) {
  FailurePlace place([name] { return ShownName(name); });
  if (!IsValidGameName(name)) FailWith(64, QuoteInput(name) + " is not a valid file name");
  if (source.size() > 0xFFFF) {
    FailWith(5, std::to_string(source.size()) + " bytes, more than a dump's length word can say");
  }
  const ResolvedPath target = LookupGamePath(name);
  if (target.status == PathLookup::MissingDirectory) {
    FailWith(76, "no folder " + ShownName(target.blocked) + " (looked in " + LookedIn() + ")");
  }
  if (target.status == PathLookup::AccessRefused) {
    FailWith(75, "the folder " + ShownName(target.blocked) + " cannot be read");
  }
  // Opened by its UTF-8 name (the C runtime's narrow fopen would take Windows' code page).
  errno = 0;
  std::ofstream file(PathFromUtf8(target.path), std::ios::binary | std::ios::trunc);
  if (!file) {
    const int error = errno;
    FailWith(error == ENOSPC ? 61 : 75,
             std::string("cannot be written (") + std::strerror(error) + ")");
  }
  const size_t length = source.size();
  // Segment and offset have no meaning here and are written as 0.
  const uint8_t lengthLow = static_cast<uint8_t>(length & 0xFF);
  const uint8_t lengthHigh = static_cast<uint8_t>(length >> 8);
  const uint8_t header[kDumpHeaderBytes] = {kDumpIdentification, 0, 0, 0, 0, lengthLow, lengthHigh};
  file.write(reinterpret_cast<const char*>(header), kDumpHeaderBytes);
  // An empty span may carry no pointer at all, and write must not be handed one.
  if (length > 0) {
    file.write(reinterpret_cast<const char*>(source.data()), static_cast<std::streamsize>(length));
  }
  file.close();
  const bool written = !file.fail();
  if (!written) FailWith(61, "not every byte could be written");
}
