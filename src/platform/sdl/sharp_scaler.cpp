// Sharp scaling in one pass: the steps of each axis are worked out once a size; each source row
// is scaled across once, and every screen row is a copy of one of them or a blend of two.
#include "platform/sdl/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit/picture_shape.h"

namespace {

// out = (a * (256 - weight) + b * weight) / 256 byte by byte, as MixPixels does; the sum never
// passes 255 * 256, so 16 bits hold it. Sixteen bytes at a time where the processor has SSE2.
void BlendRows(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t bytes, uint16_t weight) {
  const uint16_t keep = static_cast<uint16_t>(256 - weight);
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i keeps = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i weights = _mm_set1_epi16(static_cast<short>(weight));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= bytes; i += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), keeps),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), weights));
    const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), keeps),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), weights));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
  }
#endif
  for (; i < bytes; ++i) {
    out[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * keep + b[i] * weight) >> 8);
  }
}

}  // namespace

std::vector<ScaleStep> SharpAxis(int sourceSize, int screenSize) {
  std::vector<ScaleStep> steps(static_cast<size_t>(std::max(screenSize, 0)));
  if (sourceSize <= 0 || screenSize <= 0) return steps;
  const int factor = WholeFactor(sourceSize, screenSize);
  const int enlarged = sourceSize * factor;
  for (int i = 0; i < screenSize; ++i) {
    // The centre of screen pixel i in the enlarged picture, as linear filtering samples it, held
    // at the first texel's centre at the edge.
    const double at = std::max((i + 0.5) * enlarged / screenSize - 0.5, 0.0);
    const int texel = std::min(static_cast<int>(at), enlarged - 1);
    const int next = std::min(texel + 1, enlarged - 1);
    ScaleStep& step = steps[static_cast<size_t>(i)];
    step.source = static_cast<uint16_t>(texel / factor);
    if (next / factor != texel / factor) {
      const int weight = static_cast<int>(std::lround((at - texel) * 256));
      if (weight >= 256) {
        step.source = static_cast<uint16_t>(next / factor);
      } else {
        step.blend = static_cast<uint16_t>(weight);
      }
    }
  }
  return steps;
}

void SharpScaler::Resize(int sourceWidth, int sourceHeight, int screenWidth, int screenHeight) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ &&
      static_cast<int>(columns_.size()) == screenWidth &&
      static_cast<int>(rows_.size()) == screenHeight) {
    return;
  }
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  columns_ = SharpAxis(sourceWidth, screenWidth);
  rows_ = SharpAxis(sourceHeight, screenHeight);
  columnSource_.clear();
  blendedColumns_.clear();
  for (const ScaleStep& step : columns_) {
    if (step.blend != 0) {
      blendedColumns_.push_back(
          {static_cast<uint16_t>(columnSource_.size()), step.source, step.blend});
    }
    columnSource_.push_back(step.source);
  }
  sourceRow_.assign(static_cast<size_t>(std::max(sourceWidth, 0)), 0);
  for (auto& row : scaled_) row.assign(columns_.size(), 0);
}

void SharpScaler::ScaleAcross(const uint32_t* from, uint32_t* out) const {
  // Every column as its source pixel, then the few blended columns put right: no branch in the
  // loop that writes nearly all of them.
  const size_t width = columnSource_.size();
  const uint16_t* source = columnSource_.data();
  for (size_t x = 0; x < width; ++x) out[x] = from[source[x]];
  for (const BlendedColumn& c : blendedColumns_) {
    out[c.column] = MixPixels(from[c.source], from[c.source + 1], c.blend);
  }
}

// Each source pixel looked up and written `Factor` times: the common whole-factor widths
// (960 and 1280 from 320) need neither the gather nor its index table.
template <int Factor>
void WidenRow(const uint8_t* from, size_t width, uint8_t mask, const ScreenColours& colours,
              uint32_t* out) {
  for (size_t x = 0; x < width; ++x) {
    const uint32_t colour = colours[from[x] & mask];
    for (int k = 0; k < Factor; ++k) out[x * Factor + k] = colour;
  }
}

const uint32_t* SharpScaler::ScaledRow(const uint8_t* pixels, uint8_t mask,
                                       const ScreenColours& colours, int source) {
  const size_t slot = static_cast<size_t>(source & 1);
  uint32_t* row = scaled_[slot].data();
  if (scaledSource_[slot] == source) return row;
  scaledSource_[slot] = source;
  const size_t width = static_cast<size_t>(sourceWidth_);
  const uint8_t* from = pixels + static_cast<size_t>(source) * width;
  const bool whole = blendedColumns_.empty() && columns_.size() % width == 0;
  switch (whole ? columns_.size() / width : 0) {
    case 1: WidenRow<1>(from, width, mask, colours, row); return row;
    case 2: WidenRow<2>(from, width, mask, colours, row); return row;
    case 3: WidenRow<3>(from, width, mask, colours, row); return row;
    case 4: WidenRow<4>(from, width, mask, colours, row); return row;
    case 5: WidenRow<5>(from, width, mask, colours, row); return row;
    case 6: WidenRow<6>(from, width, mask, colours, row); return row;
    default: break;
  }
  for (size_t x = 0; x < width; ++x) sourceRow_[x] = colours[from[x] & mask];
  ScaleAcross(sourceRow_.data(), row);
  return row;
}

void SharpScaler::Scale(const uint8_t* pixels, uint8_t mask, const ScreenColours& colours,
                        uint8_t* screen, int pitch, int firstRow, int lastRow) {
  const size_t width = columns_.size();
  scaledSource_ = {-1, -1};  // the pixels or the colours may be new
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, static_cast<int>(rows_.size()) - 1);
  for (int y = firstRow; y <= lastRow; ++y) {
    const ScaleStep step = rows_[static_cast<size_t>(y)];
    auto* out = reinterpret_cast<uint32_t*>(screen + static_cast<std::ptrdiff_t>(y) * pitch);
    const uint32_t* upper = ScaledRow(pixels, mask, colours, step.source);
    if (step.blend == 0) {
      std::memcpy(out, upper, width * sizeof(uint32_t));
      continue;
    }
    const uint32_t* lower = ScaledRow(pixels, mask, colours, step.source + 1);
    BlendRows(reinterpret_cast<const uint8_t*>(upper), reinterpret_cast<const uint8_t*>(lower),
              reinterpret_cast<uint8_t*>(out), width * sizeof(uint32_t), step.blend);
  }
}

void SharpScaler::RowsShowing(int firstSource, int lastSource, int& first, int& last) const {
  first = static_cast<int>(rows_.size());
  last = -1;
  for (int y = 0; y < static_cast<int>(rows_.size()); ++y) {
    const ScaleStep step = rows_[static_cast<size_t>(y)];
    const int bottom = step.source + (step.blend != 0 ? 1 : 0);
    if (bottom < firstSource || step.source > lastSource) continue;
    first = std::min(first, y);
    last = y;
  }
}
