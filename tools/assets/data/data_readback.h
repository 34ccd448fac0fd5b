// Writing the dump files through the game's SaveDumpFile, and reading every kind of data file
// back through the game's loaders, so that the tool and the game never disagree about a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources/map_source.h"

void WriteDumpVerified(const std::string& path, const std::vector<uint8_t>& bytes);
// LoadMap must give exactly the source's style, view and cells (and 0 everywhere else).
void VerifyMapFile(const std::string& path, const MapSource& map);
// ReadField must give the 6048 cells of `text` in order.
void VerifyFontFile(const std::string& path, const std::string& text);
// Two string reads must give the two talks.
void VerifyDialogueFile(const std::string& path, const std::vector<std::string>& talks);
// The data bytes of a dump file, however long its length word says (at most 65535).
std::vector<uint8_t> LoadDumpBytes(const std::string& path);
// A map file as the game reads it: the header through its field reader, the cells through
// LoadMap; refused when it stores no cells or more than the grid holds.
MapSource ReadDataMap(const std::string& path);
