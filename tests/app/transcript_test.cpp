// The runner's transcript lines: the virtual time in whole milliseconds, cut (never rounded up
// past what has happened), the cursor mark, one line each.
#include <gtest/gtest.h>

#include <string>

#include "app/runner/transcript.h"

namespace {

TEST(TranscriptLine, TimeTextAndCursorMark) {
  const struct {
    int64_t nanos;
    const char* text;
    AnnounceKind kind;
    const char* line;
  } cases[] = {
      {0, "Gwendor", AnnounceKind::kText, "0.000 Gwendor\n"},
      {999'999, "x", AnnounceKind::kText, "0.000 x\n"},  // under a millisecond
      {1'000'000, "x", AnnounceKind::kText, "0.001 x\n"},
      {4'528'999'999, "Someone stands in the way.", AnnounceKind::kText,
       "4.528 Someone stands in the way.\n"},
      {9'300'000'000, "Talk", AnnounceKind::kCursorItem, "9.300 > Talk\n"},
      {3'600'000'000'000, "Quit", AnnounceKind::kCursorItem, "3600.000 > Quit\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranscriptLine(c.nanos, c.text, c.kind), c.line) << c.text;
  }
}

}  // namespace
