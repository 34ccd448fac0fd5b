// The runner's transcript of the announcement stream: one announcement a line, after its virtual
// time, so a recorded play has exactly one transcript.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

// "12.345 text": the virtual time in seconds with three decimals, a blank, the text; a cursor
// item that replaces the one before it is marked "12.345 > Talk".
std::string TranscriptLine(int64_t nanos, std::string_view text, AnnounceKind kind);
