// The game keeps every host path as UTF-8 text; the file system library takes and gives paths
// in the system's own form (UTF-16 on Windows). These two convert explicitly, so that a folder
// with non-ASCII letters is the same folder on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The path named by the UTF-8 text `text`.
std::filesystem::path PathFromUtf8(std::string_view text);
// `path` as UTF-8 text.
std::string Utf8Path(const std::filesystem::path& path);
