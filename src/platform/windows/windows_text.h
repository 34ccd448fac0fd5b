// Text between the game, which keeps every path and message as UTF-8 as on Linux, and Windows,
// whose file and console functions take UTF-16: the one place where one becomes the other.
#pragma once

#include <string>
#include <string_view>

// `text` (UTF-8) as UTF-16, for Windows' wide functions; an invalid byte becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// `text` (UTF-16 from Windows) as UTF-8.
std::string Utf8FromWide(std::wstring_view text);
// Windows' own words for the error code `error` (GetLastError's), as UTF-8 on one line.
std::string SystemMessage(unsigned long error);
