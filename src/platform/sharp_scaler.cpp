// Sharp scaling in one pass: the steps of each axis are worked out once a size, then each source
// row is scaled across once, and screen rows are copies of it or blends of two of them.
#include "platform/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kMaxWholeFactor = 8;

}  // namespace

std::vector<ScaleStep> SharpAxis(int sourceSize, int screenSize) {
  std::vector<ScaleStep> steps(static_cast<size_t>(std::max(screenSize, 0)));
  if (sourceSize <= 0 || screenSize <= 0) return steps;
  const int factor = std::clamp((screenSize + sourceSize - 1) / sourceSize, 1, kMaxWholeFactor);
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
  for (auto& row : cache_) row.assign(columns_.size(), 0);
}

const uint32_t* SharpScaler::ScaledRow(int source) {
  for (size_t slot = 0; slot < cache_.size(); ++slot) {
    if (cachedRow_[slot] == source) return cache_[slot].data();
  }
  // Rows are asked for top to bottom, so the lower-numbered slot is the one to replace.
  const size_t slot = cachedRow_[0] <= cachedRow_[1] ? 0 : 1;
  cachedRow_[slot] = source;
  uint32_t* out = cache_[slot].data();
  const uint8_t* from = pixels_ + static_cast<size_t>(source) * sourceWidth_;
  const ScreenColours& colours = *colours_;
  const size_t width = columns_.size();
  for (size_t x = 0; x < width; ++x) {
    const ScaleStep step = columns_[x];
    const uint32_t here = colours[from[step.source] & mask_];
    out[x] = step.blend == 0 ? here
                             : MixPixels(here, colours[from[step.source + 1] & mask_], step.blend);
  }
  return out;
}

void SharpScaler::Scale(const uint8_t* pixels, uint8_t mask, const ScreenColours& colours,
                        uint8_t* screen, int pitch, int firstRow, int lastRow) {
  pixels_ = pixels;
  mask_ = mask;
  colours_ = &colours;
  cachedRow_ = {-1, -1};  // the pixels or colours may be new
  const size_t width = columns_.size();
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, static_cast<int>(rows_.size()) - 1);
  for (int y = firstRow; y <= lastRow; ++y) {
    const ScaleStep step = rows_[static_cast<size_t>(y)];
    auto* out = reinterpret_cast<uint32_t*>(screen + static_cast<std::ptrdiff_t>(y) * pitch);
    const uint32_t* upper = ScaledRow(step.source);
    if (step.blend == 0) {
      std::memcpy(out, upper, width * sizeof(uint32_t));
      continue;
    }
    const uint32_t* lower = ScaledRow(step.source + 1);
    for (size_t x = 0; x < width; ++x) out[x] = MixPixels(upper[x], lower[x], step.blend);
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
