// Formats the announcement transcript's lines.
#include "app/runner/transcript.h"

#include <cstdio>

// Drops whatever is below a whole millisecond, then splits the rest into seconds and a zero-padded
// fraction, so 1'999'999 nanoseconds give "0.001 " before the text.
std::string TranscriptLine(int64_t nanos, std::string_view text, AnnounceKind kind) {
  const int64_t millis = nanos / 1'000'000;
  char time[32];
  std::snprintf(time, sizeof time, "%lld.%03lld ", static_cast<long long>(millis / 1000),
                static_cast<long long>(millis % 1000));
  std::string line(time);
  if (kind == AnnounceKind::kCursorItem) line += "> ";
  line += text;
  line += '\n';
  return line;
}
