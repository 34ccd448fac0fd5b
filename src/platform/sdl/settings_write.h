// Writing the settings file's new copy, whole and on the disk, before it is renamed into place.
#pragma once

#include <string>

// Writes `text` whole to the new file `path` and syncs it; false with errno when it could not.
bool WriteNewFile(const std::string& path, const std::string& text);
