// The shape the hosts show both graphics modes at: 4:3, the monitors' shape they were made for,
// whose smallest size of whole pixels is 320x240. A window is a whole multiple of that, and the
// picture is enlarged by whole factors before any smoothing, so every pixel stays a crisp block.
#pragma once

#include <algorithm>

inline constexpr int kShapeWidth = 320;
inline constexpr int kShapeHeight = 240;
// With square pixels (no 4:3 correction, when the player asks) the graphics mode's own 320x200
// is the smallest size of whole pixels.
inline constexpr int kSquareShapeHeight = 200;

// The largest whole factor a picture is enlarged by before it is smoothed to its size: more
// would cost memory and time and change nothing a player sees.
inline constexpr int kMaxWholeFactor = 8;

// The smallest whole factor that enlarges `source` pixels to at least `screen`, from 1 to
// kMaxWholeFactor.
constexpr int WholeFactor(int source, int screen) {
  return std::clamp((screen + source - 1) / source, 1, kMaxWholeFactor);
}

// The largest N for which N x the unit (320x240 unless given) fits in `width` x `height`; 0 when
// not even once.
constexpr int WholeMultiplesIn(int width, int height, int unitWidth = kShapeWidth,
                               int unitHeight = kShapeHeight) {
  return std::min(width / unitWidth, height / unitHeight);
}
