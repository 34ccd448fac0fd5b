// File services: numbered channels for sequential text files, and memory-dump files loaded and
// saved whole. Every failure calls FatalError. The fields of an open channel are read with
// read_field.h; the names are looked up as game_paths.h says.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Opens an existing file for sequential reading on `channel` (1..15).
void OpenInput(std::string_view name, int16_t channel);
void CloseFile(int16_t channel);
void CloseFile();  // every open file
// Copies the data bytes of a memory-dump file to the start of `destination`. Data longer than
// the destination stops the program with "Bad file mode" before anything is copied.
void LoadDumpFile(std::string_view name, std::span<uint8_t> destination);
// Writes `source` as a memory-dump file, creating or replacing it.
void SaveDumpFile(std::string_view name, std::span<const uint8_t> source);
