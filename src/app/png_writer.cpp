// PNG output through libpng's simplified writer: no time stamp or text chunks, fixed settings,
// so the same pixels always give the same bytes.
#include "app/png_writer.h"

#include <png.h>

#include <stdexcept>

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    throw std::runtime_error("PNG " + path + ": pixel data does not match its size");
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  const std::string reason = image.message;
  png_image_free(&image);
  if (!written) throw std::runtime_error("cannot write PNG " + path + ": " + reason);
}
