// PNG output through libpng's simplified writer. The sizes are checked first: libpng would read
// past a buffer smaller than the picture it is told of.
#include "platform/png_file.h"

#include <png.h>

namespace {

// A 2x2 RGB picture needs exactly 2 x 2 x 3 = 12 bytes; a longer buffer is refused as well as a
// shorter one.
std::string SizeProblem(int width, int height, size_t bytes, size_t bytesPerPixel) {
  // The sign tests guard the casts: as size_t, two negative sides wrap to a plausible product, so
  // -2 x -3 would match 6 one-byte pixels.
  if (width <= 0 || height <= 0 ||
      bytes != static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel) {
    return "pixel data does not match its size";
  }
  return {};
}

// The caller fills in size, format and, for an indexed picture, the entry count; `colourMap` is
// null for RGB.
std::string Write(png_image& image, const std::string& path, const void* pixels,
                  const void* colourMap) {
  image.version = PNG_IMAGE_VERSION;
  // The second 0, the row stride, means rows packed without padding, the layout SizeProblem
  // counts.
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colourMap) != 0;
  // libpng may leave a warning in `message` after a successful write, so the result alone decides.
  const std::string reason = written ? "" : image.message;
  png_image_free(&image);
  return reason;
}

}  // namespace

std::string WriteRgbPng(const std::string& path, int width, int height,
                        const std::vector<uint8_t>& rgb) {
  if (std::string problem = SizeProblem(width, height, rgb.size(), 3); !problem.empty()) {
    return problem;
  }
  png_image image{};
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return Write(image, path, rgb.data(), nullptr);
}

std::string WriteIndexedPng(const std::string& path, int width, int height,
                            const std::vector<uint8_t>& indices,
                            const std::vector<uint32_t>& palette, bool zeroTransparent) {
  if (std::string problem = SizeProblem(width, height, indices.size(), 1); !problem.empty()) {
    return problem;
  }
  if (palette.empty() || palette.size() > 256) return "a palette of 1 to 256 colours is needed";
  // Must agree with `image.format` below, by which libpng steps through the map.
  const size_t channels = zeroTransparent ? 4 : 3;
  std::vector<uint8_t> map;
  map.reserve(palette.size() * channels);
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint32_t c = palette[i];
    // 0x123456 gives 0x12, 0x34, 0x56; the top eight bits are dropped.
    map.insert(map.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    if (zeroTransparent) map.push_back(i == 0 ? 0 : 255);
  }
  png_image image{};
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = zeroTransparent ? PNG_FORMAT_RGBA_COLORMAP : PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  return Write(image, path, indices.data(), map.data());
}
