// PNG output through libpng's simplified writer. The sizes are checked first: libpng would read
// past a buffer smaller than the picture it is told of.
#include "platform/kit/png_file.h"

#include <png.h>

namespace {

// A picture described to libpng: the image, its pixels and its colour map.
struct Prepared {
  png_image image{};
  // Borrowed from the caller's picture, not copied, so that picture's vector must stay alive and
  // unchanged until Encode or WriteFile returns.
  const void* pixels = nullptr;
  // Stays empty for direct-colour pictures; Encode and WriteFile then pass libpng a null map.
  std::vector<uint8_t> colourMap;
  std::string problem;
};

// Signs are tested first because a negative size cast to size_t would become huge. The match must
// be exact: 320x200 at 3 bytes a pixel needs 192000 bytes, and a longer buffer is refused too.
std::string SizeProblem(int width, int height, size_t bytes, size_t bytesPerPixel) {
  if (width <= 0 || height <= 0 ||
      bytes != static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel) {
    return "pixel data does not match its size";
  }
  return {};
}

// A picture of `bytesPerPixel` bytes a pixel of libpng's `format`, its pixels given as they are.
Prepared PrepareDirect(int width, int height, const std::vector<uint8_t>& pixels,
                       size_t bytesPerPixel, png_uint_32 format) {
  Prepared p;
  // A problem is only recorded here; the remaining fields are filled in regardless, and Encode and
  // WriteFile return it before libpng sees them.
  p.problem = SizeProblem(width, height, pixels.size(), bytesPerPixel);
  p.image.version = PNG_IMAGE_VERSION;
  p.image.width = static_cast<png_uint_32>(width);
  p.image.height = static_cast<png_uint_32>(height);
  p.image.format = format;
  p.pixels = pixels.data();
  return p;
}

Prepared Prepare(const RgbPicture& picture) {
  return PrepareDirect(picture.width, picture.height, picture.rgb, 3, PNG_FORMAT_RGB);
}

Prepared Prepare(const RgbaPicture& picture) {
  return PrepareDirect(picture.width, picture.height, picture.rgba, 4, PNG_FORMAT_RGBA);
}

Prepared Prepare(const IndexedPicture& picture) {
  Prepared p;
  p.problem = SizeProblem(picture.width, picture.height, picture.indices.size(), 1);
  if (picture.palette.empty() || picture.palette.size() > 256) {
    // Replaces a size problem found above, so when both are wrong the palette is the one reported.
    p.problem = "a palette of 1 to 256 colours is needed";
  }
  for (size_t i = 0; i < picture.palette.size(); ++i) {
    const uint32_t c = picture.palette[i];
    // Each cast keeps the low 8 bits: 0x123456 gives 0x12, 0x34, 0x56.
    p.colourMap.insert(p.colourMap.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    // The alpha byte makes entries 4 bytes instead of 3, so this condition must agree with the
    // format chosen below.
    if (picture.zeroTransparent) p.colourMap.push_back(i == 0 ? 0 : 255);
  }
  p.image.version = PNG_IMAGE_VERSION;
  p.image.width = static_cast<png_uint_32>(picture.width);
  p.image.height = static_cast<png_uint_32>(picture.height);
  p.image.format = picture.zeroTransparent ? PNG_FORMAT_RGBA_COLORMAP : PNG_FORMAT_RGB_COLORMAP;
  // Counts colours, not the bytes of the map.
  p.image.colormap_entries = static_cast<png_uint_32>(picture.palette.size());
  p.pixels = picture.indices.data();
  return p;
}

EncodedPng Encode(Prepared p) {
  if (!p.problem.empty()) return {{}, p.problem};
  const void* map = p.colourMap.empty() ? nullptr : p.colourMap.data();
  png_alloc_size_t size = 0;
  EncodedPng encoded;
  // With a null buffer libpng only works out the size needed. The row stride of 0 means rows
  // packed without padding, as SizeProblem requires.
  if (png_image_write_to_memory(&p.image, nullptr, &size, 0, p.pixels, 0, map)) {
    encoded.bytes.resize(size);
    if (!png_image_write_to_memory(&p.image, encoded.bytes.data(), &size, 0, p.pixels, 0, map)) {
      encoded.bytes.clear();
    }
    encoded.bytes.resize(size);
  }
  if (encoded.bytes.empty()) encoded.problem = p.image.message;
  png_image_free(&p.image);
  return encoded;
}

std::string WriteFile(const std::string& path, Prepared p) {
  if (!p.problem.empty()) return p.problem;
  const void* map = p.colourMap.empty() ? nullptr : p.colourMap.data();
  const bool written = png_image_write_to_file(&p.image, path.c_str(), 0, p.pixels, 0, map) != 0;
  // The message lives inside `p`, which ends with this function, so it is copied out.
  const std::string reason = written ? "" : p.image.message;
  png_image_free(&p.image);
  return reason;
}

}  // namespace

EncodedPng EncodePng(const RgbPicture& picture) { return Encode(Prepare(picture)); }
EncodedPng EncodePng(const IndexedPicture& picture) { return Encode(Prepare(picture)); }
EncodedPng EncodePng(const RgbaPicture& picture) { return Encode(Prepare(picture)); }

std::string WritePngFile(const std::string& path, const RgbPicture& picture) {
  return WriteFile(path, Prepare(picture));
}
std::string WritePngFile(const std::string& path, const IndexedPicture& picture) {
  return WriteFile(path, Prepare(picture));
}
