// Opening and closing the numbered input channels, and loading and saving memory-dump files
// (a 7-byte header: 0xFD, segment word, offset word, length word; then the data).
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/file_channels.h"
#include "platform/files.h"
#include "platform/game_paths.h"
#include "platform/runtime.h"

namespace {

constexpr size_t kDumpHeaderBytes = 7;
constexpr uint8_t kDumpIdentification = 0xFD;
constexpr char kEndOfFileMark = 26;  // Ctrl-Z: a text file ends here whatever follows

std::optional<InputChannel> gChannels[kLastChannel + 1];

bool ValidChannel(int16_t channel) { return channel >= kFirstChannel && channel <= kLastChannel; }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenForReading(const std::string& path) {
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) FatalError(errno == ENOENT ? 53 : 75);
  return file;
}

// Reads up to `count` bytes; fewer only at the end of the file. A read error is an access error.
size_t ReadBytes(std::FILE* file, uint8_t* into, size_t count) {
  const size_t got = std::fread(into, 1, count, file);
  if (got < count && std::ferror(file)) FatalError(75);
  return got;
}

}  // namespace

InputChannel& OpenChannel(int16_t channel) {
  if (!ValidChannel(channel) || !gChannels[channel]) FatalError(52);
  return *gChannels[channel];
}

void OpenInput(std::string_view name, int16_t channel) {
  if (!ValidChannel(channel)) FatalError(52);
  if (gChannels[channel]) FatalError(55);
  const std::string path = ExistingFilePath(name);
  FileHandle file = OpenForReading(path);
  InputChannel opened;
  uint8_t block[4096];
  size_t got = 0;
  while ((got = ReadBytes(file.get(), block, sizeof block)) > 0) {
    opened.bytes.append(reinterpret_cast<const char*>(block), got);
  }
  const size_t mark = opened.bytes.find(kEndOfFileMark);
  if (mark != std::string::npos) opened.bytes.resize(mark);
  gChannels[channel] = std::move(opened);
}

void CloseFile(int16_t channel) {
  if (ValidChannel(channel)) gChannels[channel].reset();
}

void CloseFile() {
  for (std::optional<InputChannel>& channel : gChannels) channel.reset();
}

void LoadDumpFile(std::string_view name, std::span<uint8_t> destination) {
  const std::string path = ExistingFilePath(name);
  FileHandle file = OpenForReading(path);
  uint8_t header[kDumpHeaderBytes];
  if (ReadBytes(file.get(), header, kDumpHeaderBytes) < kDumpHeaderBytes) FatalError(54);
  const size_t length = header[5] | (header[6] << 8);
  // A dump bigger than the buffer would overrun it: stop before writing anything, so a picture
  // of the wrong size is reported instead of silently cut or corrupting memory.
  if (length > destination.size()) FatalError(54);
  const size_t got = ReadBytes(file.get(), destination.data(), length);
  if (got < length) FatalError(54);  // the bytes that were there have been copied
}

void SaveDumpFile(std::string_view name, std::span<const uint8_t> source) {
  if (!IsValidGameName(name)) FatalError(64);
  if (source.size() > 0xFFFF) FatalError(5);  // the length word cannot say more
  const ResolvedPath target = LookupGamePath(name);
  if (target.status == PathLookup::MissingDirectory) FatalError(76);
  if (target.status == PathLookup::AccessRefused) FatalError(75);
  FileHandle file(std::fopen(target.path.c_str(), "wb"));
  if (!file) FatalError(errno == ENOSPC ? 61 : 75);
  const size_t length = source.size();
  // Segment and offset have no meaning here and are written as 0.
  const uint8_t header[kDumpHeaderBytes] = {kDumpIdentification, 0, 0, 0, 0,
                                            static_cast<uint8_t>(length & 0xFF),
                                            static_cast<uint8_t>(length >> 8)};
  bool written = std::fwrite(header, 1, kDumpHeaderBytes, file.get()) == kDumpHeaderBytes;
  // An empty span may carry no pointer at all, and fwrite must not be handed one.
  written = written && (length == 0 || std::fwrite(source.data(), 1, length, file.get()) == length);
  written = std::fclose(file.release()) == 0 && written;
  if (!written) FatalError(61);
}
