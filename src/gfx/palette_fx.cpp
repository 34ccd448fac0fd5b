// Palette effects: the start-up palette, the fade to black or white, the fade up to a palette
// file, the cross-fade between two files, and setting and saving the palette through a file.
// Pixels are never rewritten: only the display palette changes. (MapTransition draws the view,
// so it lives with the warps in game/warps.cpp.)
#include "gfx/palette_fx.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/display_types.h"
#include "platform/files.h"
#include "platform/palette.h"
#include "platform/timing.h"

namespace {

constexpr int kPaletteBytes = 1024;       // 256 entries of red, green, blue and a spare byte
constexpr int kSavedPaletteBytes = 1023;  // entry 255's spare byte is not written (FAITHFUL.md)
constexpr int kFadeSteps = 64;

using PaletteBuffer = std::array<uint8_t, kPaletteBytes>;

std::string PaletteFileName(std::string_view name) { return std::string(name) + ".pal"; }

// Loads a palette file into a fresh zero-filled buffer; an empty name (where a routine allows
// it) leaves the buffer black. The whole load happens before any display entry is written, so
// a file that cannot be read stops the program with the display palette untouched.
PaletteBuffer LoadPaletteFile(std::string_view name) {
  PaletteBuffer buffer{};
  LoadDumpFile(PaletteFileName(name), buffer);
  return buffer;
}

PaletteBuffer LoadUnlessEmpty(std::string_view name) {
  return name.empty() ? PaletteBuffer{} : LoadPaletteFile(name);
}

// A component as the display will keep it: the display holds 6 bits, so the fades aim at what
// the display would show for the file's byte.
int Component(std::span<const uint8_t> buffer, int entry, int which) {
  return buffer[4 * entry + which] & 63;
}

void SetAllFrom(std::span<const uint8_t> buffer) {
  for (int i = 0; i < 256; ++i) {
    SetPaletteEntry(i, buffer[4 * i], buffer[4 * i + 1], buffer[4 * i + 2]);
  }
}

void SetAll(int level) {
  for (int i = 0; i < 256; ++i) SetPaletteEntry(i, level, level, level);
}

// One display frame a step: the palette write ended the running retrace, so the first wait
// lasts until the next one begins and the other two find it still in progress.
void StepWait() {
  WaitRetrace();
  WaitRetrace();
  WaitRetrace();
}

// Moves every component of every entry one unit toward its target: only upward for the fade
// from black, only downward for the fade from white.
void StepTowards(const PaletteBuffer& target, bool rising) {
  for (int j = 0; j < 256; ++j) {
    const Rgb now = GetPaletteEntry(j);
    int rgb[3] = {now.r, now.g, now.b};
    for (int which = 0; which < 3; ++which) {
      const int goal = Component(target, j, which);
      if (rising && goal > rgb[which]) ++rgb[which];
      if (!rising && goal < rgb[which]) --rgb[which];
    }
    SetPaletteEntry(j, rgb[0], rgb[1], rgb[2]);
  }
}

// The passes of FadeOut and FadeToWhite: each moves entries 1..255 one unit toward black or
// white. Only the low byte of n counts, read as signed, so a negative value makes no pass.
void FadePasses(int16_t n, bool toWhite) {
  const int8_t passes = static_cast<int8_t>(n & 0xFF);
  // NOLINTNEXTLINE(bugprone-signed-char-misuse): the count is the signed byte, as said above
  for (int k = passes; k >= 0; --k) {
    for (int i = 1; i < 256; ++i) {
      const Rgb now = GetPaletteEntry(i);
      int rgb[3] = {now.r, now.g, now.b};
      for (int& c : rgb) {
        if (toWhite && c < 63) ++c;
        if (!toWhite && c > 0) --c;
      }
      SetPaletteEntry(i, rgb[0], rgb[1], rgb[2]);
    }
    // Short fades (n of 0, 1 or 2) run at once, without waiting for the display.
    if (passes > 2) WaitNextRetrace();
  }
}

}  // namespace

void FadeOut(int16_t n) { FadePasses(n, false); }

void FadeToWhite(int16_t n) { FadePasses(n, true); }

void LoadStartupPalette() {
  // Two bytes larger than a palette; the start-up palette has always been read this way.
  std::array<uint8_t, kPaletteBytes + 2> buffer{};
  LoadDumpFile("nmedia.pal", buffer);
  SetAllFrom(buffer);
}

namespace {

// From every entry at `start`, 64 paced steps of one towards the palette file: up from black,
// down from white.
void FadeToFile(std::string_view name, uint8_t start) {
  const PaletteBuffer target = LoadPaletteFile(name);
  SetAll(start);
  for (int step = 0; step < kFadeSteps; ++step) {
    StepTowards(target, start == 0);
    StepWait();
  }
}

}  // namespace

void FadeIn(std::string_view name) { FadeToFile(name, 0); }

void FadeFromWhite(std::string_view name) { FadeToFile(name, 63); }

void CrossFade(std::string_view fromName, std::string_view toName) {
  const PaletteBuffer from = LoadUnlessEmpty(fromName);
  const PaletteBuffer to = LoadUnlessEmpty(toName);
  for (int16_t s = 0; s <= kFadeSteps; ++s) {
    for (int j = 0; j < 256; ++j) {
      int16_t rgb[3];
      for (int which = 0; which < 3; ++which) {
        const int16_t a = static_cast<int16_t>(Component(from, j, which));
        const int16_t b = static_cast<int16_t>(Component(to, j, which));
        rgb[which] = static_cast<int16_t>(((kFadeSteps - s) * a + s * b) / kFadeSteps);
      }
      SetPaletteEntry(j, rgb[0], rgb[1], rgb[2]);
    }
    StepWait();
  }
}

void SetPaletteFromFile(std::string_view name) { SetAllFrom(LoadUnlessEmpty(name)); }

void SavePalette(std::string_view name) {
  PaletteBuffer buffer{};
  for (int i = 0; i < 256; ++i) {
    const Rgb entry = GetPaletteEntry(i);
    buffer[4 * i] = entry.r;
    buffer[4 * i + 1] = entry.g;
    buffer[4 * i + 2] = entry.b;
  }
  if (name.empty()) return;
  SaveDumpFile(PaletteFileName(name), std::span<const uint8_t>(buffer).first(kSavedPaletteBytes));
}
