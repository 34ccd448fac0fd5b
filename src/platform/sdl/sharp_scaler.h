// Sharp scaling of a paletted picture onto a screen area of any size: each source pixel becomes
// a block of whole screen pixels, and where a block edge falls inside a screen pixel that one
// pixel blends the two neighbours, so a band of screen rows or columns blends at most one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One screen pixel along one axis: the source pixel it shows and how much of the next source
// pixel is blended in, out of 256 (0: the source pixel alone).
struct ScaleStep {
  uint16_t source = 0;
  uint16_t blend = 0;
  friend bool operator==(const ScaleStep&, const ScaleStep&) = default;
};

// The steps of one axis. The look is that of enlarging by the smallest whole factor that
// reaches `screenSize` (at most kMaxWholeFactor) with nearest filtering and then resampling
// linearly to `screenSize`, as the window always showed it, done here in one pass.
std::vector<ScaleStep> SharpAxis(int sourceSize, int screenSize);

// 256 colours as 32-bit screen pixels, in whatever byte order the screen uses.
using ScreenColours = std::array<uint32_t, 256>;

// Blends two 32-bit pixels byte by byte: `weight` (0..256) parts of `b` in 256.
constexpr uint32_t MixPixels(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t lowBytes =
      (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const uint32_t highBytes =
      (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
  return lowBytes | highBytes;
}

class SharpScaler {
 public:
  // Sets the source and screen sizes; the steps are worked out again only when they change.
  void Resize(int sourceWidth, int sourceHeight, int screenWidth, int screenHeight);

  // Writes screen rows [firstRow, lastRow] of the scaled picture to `screen` (row 0 at `screen`,
  // rows `pitch` bytes apart). `pixels` are one byte each, masked by `mask` before the colour
  // lookup.
  void Scale(const uint8_t* pixels, uint8_t mask, const ScreenColours& colours, uint8_t* screen,
             int pitch, int firstRow, int lastRow);

  // The screen rows that show any of the source rows [firstSource, lastSource], as
  // [first, last]; first > last when there are none.
  void RowsShowing(int firstSource, int lastSource, int& first, int& last) const;

  const std::vector<ScaleStep>& Columns() const { return columns_; }
  const std::vector<ScaleStep>& Rows() const { return rows_; }

 private:
  // Scales one row of source pixels, already in screen colours, across into `out`.
  void ScaleAcross(const uint32_t* from, uint32_t* out) const;

  int sourceWidth_ = 0, sourceHeight_ = 0;
  std::vector<ScaleStep> columns_, rows_;
  std::vector<uint16_t> columnSource_;  // each screen column's source column
  struct BlendedColumn {
    uint16_t column, source, blend;
  };
  std::vector<BlendedColumn> blendedColumns_;
  // Source row `source` in screen colours scaled across, from a cache of two rows (a blended
  // screen row needs its two source rows, which differ in their lowest bit).
  const uint32_t* ScaledRow(const uint8_t* pixels, uint8_t mask, const ScreenColours& colours,
                            int source);

  std::vector<uint32_t> sourceRow_;  // a source row in screen colours
  std::array<std::vector<uint32_t>, 2> scaled_;
  std::array<int, 2> scaledSource_{-1, -1};
};
