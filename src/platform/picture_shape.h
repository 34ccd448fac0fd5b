// The shape the hosts show both graphics modes at: 4:3, the monitors' shape they were made for,
// whose smallest size of whole pixels is 320x240. A window is a whole multiple of that, and the
// picture is enlarged by whole factors before any smoothing, so every pixel stays a crisp block.
#pragma once

#include <algorithm>

inline constexpr int kShapeWidth = 320;
inline constexpr int kShapeHeight = 240;

// The largest whole factor a picture is enlarged by before it is smoothed to its size: more
// would cost memory and time and change nothing a player sees.
inline constexpr int kMaxWholeFactor = 8;

// The smallest whole factor that enlarges `source` pixels to at least `screen`, from 1 to
// kMaxWholeFactor.
constexpr int WholeFactor(int source, int screen) {
  return std::clamp((screen + source - 1) / source, 1, kMaxWholeFactor);
}

// The largest N for which N x 320x240 fits in `width` x `height`; 0 when not even once.
constexpr int WholeMultiplesIn(int width, int height) {
  return std::min(width / kShapeWidth, height / kShapeHeight);
}
