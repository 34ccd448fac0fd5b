// Fast routines over a Frame: transparent and scaled picture puts, block copies, lines, bevelled
// boxes, screen scrolls, grabbing a rectangle as a picture, and the display mode switches.
#include "gfx/primitives.h"

#include <algorithm>
#include <cstring>

#include "gfx/image.h"
#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/timing.h"

namespace {

bool OnFrame(int x, int y) { return x >= 0 && x < kFrameWidth && y >= 0 && y < kFrameHeight; }

// Only the low byte of a colour argument is a palette index.
uint8_t ColourByte(int16_t colour) { return static_cast<uint8_t>(colour & 0xFF); }

void PutClipped(Frame& frame, int x, int y, uint8_t colour) {
  if (OnFrame(x, y)) frame[y * kFrameWidth + x] = colour;
}

void FillRows(int firstRow, int rowCount, int16_t pattern) {
  const uint8_t even = static_cast<uint8_t>(pattern & 0xFF);
  const uint8_t odd = static_cast<uint8_t>((pattern >> 8) & 0xFF);
  uint8_t* pixel = Screen.data() + firstRow * kFrameWidth;
  for (int i = 0; i < rowCount * kFrameWidth; i += 2) {
    pixel[i] = even;
    pixel[i + 1] = odd;
  }
}

// Sixteen pixels at once: the picture's bytes where they are not 0, the frame's elsewhere.
using Pixels16 = uint8_t __attribute__((vector_size(16)));
inline void Blend16(const uint8_t* from, uint8_t* to) {
  Pixels16 picture, frame;
  std::memcpy(&picture, from, 16);
  std::memcpy(&frame, to, 16);
  const Pixels16 clear = reinterpret_cast<Pixels16>(picture == 0);
  frame = picture | (frame & clear);
  std::memcpy(to, &frame, 16);
}

// As Blend16, but lanes outside `visible` keep the frame's bytes whatever the picture holds.
inline void BlendMasked16(const uint8_t* from, uint8_t* to, Pixels16 visible) {
  Pixels16 picture, frame;
  std::memcpy(&picture, from, 16);
  std::memcpy(&frame, to, 16);
  const Pixels16 keep = reinterpret_cast<Pixels16>(picture == 0) | ~visible;
  frame = (picture & ~keep) | (frame & keep);
  std::memcpy(to, &frame, 16);
}

// Copies `count` picture bytes over the frame except where the picture holds colour 0.
void BlendRow(const uint8_t* from, uint8_t* to, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) Blend16(from + i, to + i);
  for (; i < count; ++i) to[i] = from[i] != 0 ? from[i] : to[i];
}

// The usual case, a picture wholly on the frame with all its bytes in the buffer: no clipping.
void PutWhole(const uint8_t* source, int width, int height, uint8_t* target) {
  if (width == 16 && height == 16) {  // a map tile or the hero: sixteen blends, unrolled
#pragma GCC unroll 16
    for (int row = 0; row < 16; ++row) Blend16(source + row * 16, target + row * kFrameWidth);
    return;
  }
  if (width == 16) {
    for (int row = 0; row < height; ++row, source += 16, target += kFrameWidth) {
      Blend16(source, target);
    }
    return;
  }
  for (int row = 0; row < height; ++row, source += width, target += kFrameWidth) {
    BlendRow(source, target, width);
  }
}

}  // namespace

void PutTransparent(std::span<const uint8_t> image, int16_t x, int16_t y, Frame& frame) {
  const int width = ImageWidth(image);
  const int height = ImageHeight(image);
  if (width <= 0 || height <= 0 || image.size() <= 4) return;
  const std::span<const uint8_t> pixels = image.subspan(4);
  if (x >= 0 && y >= 0 && x + width <= kFrameWidth && y + height <= kFrameHeight &&
      static_cast<int64_t>(width) * height <= static_cast<int64_t>(pixels.size())) {
    PutWhole(pixels.data(), width, height, frame.data() + y * kFrameWidth + x);
    return;
  }
  // Rows above the frame are skipped, rows below it end the picture.
  const int firstRow = std::max(0, -static_cast<int>(y));
  const int endRow = std::min(height, kFrameHeight - y);
  const int firstColumn = std::max(0, -static_cast<int>(x));
  const int endColumn = std::min(width, kFrameWidth - x);
  if (firstRow >= endRow || firstColumn >= endColumn) return;
  // Bytes past the end of the buffer read as 0 (transparent), so a picture whose size fields
  // overstate it stops drawing where its data stop. Every skipped pixel still uses its byte.
  const int64_t available = static_cast<int64_t>(pixels.size());
  int64_t rowStart = static_cast<int64_t>(firstRow) * width;
  // Frame index of the picture row's column 0 (off the frame's left edge when x < 0).
  int64_t rowOffset = static_cast<int64_t>(y + firstRow) * kFrameWidth + x;
  // A 16-pixel-wide picture cut at the left or right edge is blended a row at a time as one
  // 16-byte window with the cut-off lanes masked out. A masked lane of the window lies on the
  // neighbouring row and gets its own byte back, so it is never changed; a window that would
  // reach outside the frame (the first and last rows) falls back to the plain loop.
  const bool windowed = width == 16;
  Pixels16 visible{};
  for (int lane = 0; lane < 16; ++lane) {
    visible[lane] = lane >= firstColumn && lane < endColumn ? 0xFF : 0;
  }
  for (int row = firstRow; row < endRow; ++row, rowStart += width, rowOffset += kFrameWidth) {
    if (rowStart + firstColumn >= available) break;
    const uint8_t* source = pixels.data() + rowStart;
    if (windowed && rowStart + 16 <= available && rowOffset >= 0 && rowOffset + 16 <= kFrameBytes) {
      BlendMasked16(source, frame.data() + rowOffset, visible);
      continue;
    }
    const int end = static_cast<int>(std::min<int64_t>(endColumn, available - rowStart));
    BlendRow(source + firstColumn, frame.data() + rowOffset + firstColumn, end - firstColumn);
  }
}

void CopyFrame(const Frame& source, Frame& destination) {
  std::memcpy(destination.data(), source.data(), kFrameBytes);
  // A copy to the display ends a retrace in progress, as the palette writes do.
  if (&destination == &Screen) NoteDisplayWrite();
}

// ---- The library: from here on no game code calls these (see docs/FAITHFUL.md) ----

void PlotPixel(int16_t x, int16_t y, int16_t colour) {
  // Off-screen pixels are dropped rather than written into memory beside the Screen.
  PutClipped(Screen, x, y, ColourByte(colour));
}

void StoreWord(std::span<uint8_t> memory, int32_t location, int16_t value) {
  // A word is stored only when both its bytes lie in the memory given; otherwise nothing is.
  if (location < 0 || static_cast<int64_t>(location) + 1 >= static_cast<int64_t>(memory.size())) {
    return;
  }
  memory[location] = static_cast<uint8_t>(value & 0xFF);
  memory[location + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// A scroll by n outside 1..199 rows has no meaning for a 200-row screen and does nothing
// (a zero or negative count, or one that would move rows off the end of the Screen).
void ScrollScreenDown(int16_t n, int16_t pattern) {
  if (n < 1 || n > kFrameHeight - 1) return;
  std::memmove(Screen.data() + n * kFrameWidth, Screen.data(), (kFrameHeight - n) * kFrameWidth);
  FillRows(0, n, pattern);
}

void ScrollScreenUp(int16_t n, int16_t pattern) {
  if (n < 1 || n > kFrameHeight - 1) return;
  std::memmove(Screen.data(), Screen.data() + n * kFrameWidth, (kFrameHeight - n) * kFrameWidth);
  FillRows(kFrameHeight - n, n, pattern);
}

void HorizontalLine(Frame& frame, int16_t x1, int16_t x2, int16_t y, int16_t colour) {
  if (y < 0 || y >= kFrameHeight) return;
  const int last = std::min<int>(std::max(x1, x2), kFrameWidth - 1);
  uint8_t* row = frame.data() + y * kFrameWidth;
  for (int x = std::max<int>(x1, 0); x <= last; ++x) row[x] = ColourByte(colour);
}

void VerticalLine(Frame& frame, int16_t x, int16_t y1, int16_t y2, int16_t colour) {
  if (x < 0 || x >= kFrameWidth) return;
  const int last = std::min<int>(std::max(y1, y2), kFrameHeight - 1);
  for (int y = std::max<int>(y1, 0); y <= last; ++y)
    frame[y * kFrameWidth + x] = ColourByte(colour);
}

void ClearFrame(Frame& frame) { frame.fill(0); }

void BevelBox(Frame& frame, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c1, int16_t c2,
              int16_t c3) {
  // Each pixel is clipped on its own, so a box reaching past the frame is cut at its edge.
  const uint8_t a = ColourByte(c1), b = ColourByte(c2), c = ColourByte(c3);
  auto row = [&](int y, int from, int to, uint8_t colour) {
    for (int x = from; x <= to; ++x) PutClipped(frame, x, y, colour);
  };
  auto column = [&](int x, int from, int to, uint8_t colour) {
    for (int y = from; y <= to; ++y) PutClipped(frame, x, y, colour);
  };
  // Later writes win: outer ring, inner ring, then the middle ring over both.
  row(y1, x1, x2, a);
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    PutClipped(frame, x1, y, a);
    PutClipped(frame, x2, y, c);
  }
  row(y2 - 2, x1 + 2, x2 - 2, a);
  row(y2, x1, x2, c);
  row(y1 + 2, x1 + 3, x2 - 3, c);
  column(x2 - 2, y1 + 2, y2 - 2, a);
  column(x1 + 2, y1 + 2, y2 - 3, c);
  column(x1 + 1, y1 + 1, y2 - 1, b);
  column(x2 - 1, y1 + 1, y2 - 1, b);
  row(y1 + 1, x1 + 1, x2 - 1, b);
  row(y2 - 1, x1 + 1, x2 - 1, b);
}

void PutScaled(std::span<const uint8_t> image, int16_t x, int16_t y, int16_t xscale, int16_t yscale,
               Frame& frame) {
  const int width = ImageWidth(image);
  const int height = ImageHeight(image);
  if (width <= 0 || height <= 0 || image.size() <= 4) return;
  const std::span<const uint8_t> pixels = image.subspan(4);
  // The scale products work on bytes: only the low 8 bits of columns, rows and scales count.
  const int xs = xscale & 0xFF, ys = yscale & 0xFF;
  // Pixels past the end of the buffer are 0 and never drawn, so they need not be visited.
  const int64_t count = std::min<int64_t>(static_cast<int64_t>(width) * height, pixels.size());
  for (int j = ys / 64; j >= 0; --j) {
    for (int i = xs / 64; i >= 0; --i) {
      int column = 0, row = 0;
      for (int64_t p = 0; p < count; ++p) {
        const uint8_t byte = pixels[p];
        if (byte != 0) {
          const int px = x + ((column & 0xFF) * xs) / 64 + i;
          const int py = y + ((row & 0xFF) * ys) / 64 + j;
          if (py > kFrameHeight - 1) break;  // the rest of this pass lies lower still
          if (px >= 0 && px < kFrameWidth && py >= 0) frame[py * kFrameWidth + px] = byte;
        }
        if (++column == width) {
          column = 0;
          ++row;
        }
      }
    }
  }
}

void GetImage(const Frame& frame, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              std::span<uint8_t> image) {
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  StoreWord(image, 0, static_cast<int16_t>(width * 8));
  StoreWord(image, 2, static_cast<int16_t>(height));
  if (width <= 0 || height <= 0) return;
  size_t p = 4;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x, ++p) {
      if (p >= image.size()) return;
      image[p] = OnFrame(x, y) ? frame[y * kFrameWidth + x] : 0;
    }
  }
}

void SetGraphicsMode() {
  // The switch is made again even in the graphics mode, wiping the picture and bringing back the
  // default palette; from the message mode or the console the text cursor and colour stay too.
  ReloadGraphicsMode();
}

void SetTextMode() {
  SetScreenMode(DisplayMode::Console);
  ClearScreen();
}
