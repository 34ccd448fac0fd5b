// File services: numbered channels for sequential text files read field by field, memory-dump
// files loaded and saved whole, and the current directory. Every failure calls FatalError.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Opens an existing file for sequential reading on `channel` (1..15).
void OpenInput(std::string_view name, int16_t channel);
// Reads the next field as a 16-bit integer number.
void ReadField(int16_t channel, int16_t& value);
// Reads the next field as a string.
void ReadField(int16_t channel, std::string& value);
void CloseFile(int16_t channel);
void CloseFile();  // every open file
// Makes `path` (relative to the current directory; ".." is the parent) the current directory.
void ChangeDirectory(std::string_view path);
// Copies the data bytes of a memory-dump file to the start of `destination`. Data longer than
// the destination stops the program with "Bad file mode" before anything is copied.
void LoadDumpFile(std::string_view name, std::span<uint8_t> destination);
// Writes `source` as a memory-dump file, creating or replacing it.
void SaveDumpFile(std::string_view name, std::span<const uint8_t> source);

// Converts the text of one number field as ReadField does (FatalError(6) when out of range).
int16_t ConvertNumberField(std::string_view text);

// The host path a game name ("maps\gwendor.map", any letter case) resolves to from the current
// directory; empty when some component does not exist.
std::string ResolveGamePath(std::string_view name);
// The current directory as a host path, and setting it (the start directory).
const std::string& CurrentDirectory();
void SetStartDirectory(const std::string& path);
// Closes every channel and returns to the start directory (for tests).
void ResetFiles();
