// The display's fingerprint. The console mode has no picture: its hash covers the mode and the
// palette only.
#include "app/frame_hash.h"

#include <cstdio>
#include <span>

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/palette.h"

namespace {

// Hashes the display by passing the mode byte, the active picture and the palette through Mix in
// that order, with one running value carried between the calls, so changing the order changes the
// result.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& hash, std::span<const uint8_t> bytes) {
  for (const uint8_t byte : bytes) hash = (hash ^ byte) * kFnvPrime;
}

}  // namespace

uint64_t DisplayHash() {
  uint64_t hash = kFnvOffset;
  const DisplayMode mode = ActiveMode();
  const uint8_t modeByte = static_cast<uint8_t>(mode);
  Mix(hash, {&modeByte, 1});
  if (mode == DisplayMode::Graphics) Mix(hash, Screen);
  if (mode == DisplayMode::Message) Mix(hash, MessageModeScreen);
  for (const Rgb& c : CurrentPalette()) {
    // Copying the channels fixes their order whatever the layout of Rgb.
    const uint8_t rgb[] = {c.r, c.g, c.b};
    Mix(hash, rgb);
  }
  return hash;
}

std::string DisplayHashLine() {
  // The line needs 12 + 16 + 1 characters and a NUL, 30 bytes in all.
  char text[40];
  std::snprintf(text, sizeof text, "frame hash: %016llx\n",
                static_cast<unsigned long long>(DisplayHash()));
  return text;
}
