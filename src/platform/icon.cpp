#include "platform/icon.h"

#include <algorithm>

#include "platform/regular_file.h"
#include "platform/runtime.h"

namespace {

constexpr int kPictureSide = 16;
constexpr size_t kPictureBytes = 4 + kPictureSide * kPictureSide;  // the two fields, the pixels
constexpr size_t kDumpHeader = 7;  // 0xFD, segment, offset, data length (16-bit each)

// The palette index at (x, y) of a picture (a width field of pixels * 8, a height, then the
// pixels row by row); 0 outside it and past the end of its bytes.
uint8_t IndexAt(std::span<const uint8_t> image, int x, int y) {
  if (image.size() < 4) return 0;
  const int width = (image[0] | image[1] << 8) >> 3, height = image[2] | image[3] << 8;
  if (x >= width || y >= height) return 0;
  const size_t at = 4 + static_cast<size_t>(y) * width + x;
  return at < image.size() ? image[at] : 0;
}

// The data bytes of a memory-dump file, or nothing when it is missing or malformed.
std::optional<std::vector<uint8_t>> DumpData(const std::string& path, size_t expected) {
  const FileRead file = ReadRegularFile(path, kDumpHeader + expected);
  const std::string& bytes = file.bytes;
  if (file.status != FileReadStatus::Read || bytes.size() < kDumpHeader ||
      static_cast<uint8_t>(bytes[0]) != 0xFD) {
    return std::nullopt;
  }
  const size_t length = static_cast<uint8_t>(bytes[5]) | static_cast<uint8_t>(bytes[6]) << 8;
  if (length > expected || bytes.size() < kDumpHeader + length) return std::nullopt;
  return std::vector<uint8_t>(bytes.begin() + kDumpHeader, bytes.begin() + kDumpHeader + length);
}

}  // namespace

IconImage DrawIcon(int size, std::span<const uint8_t> hero, std::span<const uint8_t> ground,
                   const std::array<uint32_t, 256>& palette) {
  IconImage icon{size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 0)};
  const int scale = size / kPictureSide;
  const int margin = (size - scale * kPictureSide) / 2;
  const bool withGround = size >= kIconGroundFrom;
  for (int y = 0; y < scale * kPictureSide; ++y) {
    for (int x = 0; x < scale * kPictureSide; ++x) {
      uint8_t index = IndexAt(hero, x / scale, y / scale);
      if (index == 0 && withGround) index = IndexAt(ground, x / scale, y / scale);
      if (index == 0) continue;  // stays transparent
      uint8_t* pixel = &icon.rgba[(static_cast<size_t>(y + margin) * size + x + margin) * 4];
      pixel[0] = palette[index] >> 16 & 0xFF;
      pixel[1] = palette[index] >> 8 & 0xFF;
      pixel[2] = palette[index] & 0xFF;
      pixel[3] = 0xFF;
    }
  }
  return icon;
}

std::optional<IconImage> IconFromData(const std::string& dir, int size) {
  const std::string tiles = dir + "/tiles/";
  const auto hero = DumpData(tiles + kIconHero, kPictureBytes);
  const auto ground = DumpData(tiles + kIconGround, kPictureBytes);
  // 256 entries of red, green, blue and a spare byte; a 1023-byte palette lacks only the last
  // spare byte.
  auto bytes = DumpData(dir + "/nmedia.pal", 1024);
  if (!hero || !ground || !bytes || bytes->size() < 1023 || size < kPictureSide) {
    return std::nullopt;
  }
  bytes->resize(1024, 0);
  std::array<uint32_t, 256> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = uint32_t{Widen6To8((*bytes)[4 * i])} << 16 |
                 uint32_t{Widen6To8((*bytes)[4 * i + 1])} << 8 | Widen6To8((*bytes)[4 * i + 2]);
  }
  return DrawIcon(size, *hero, *ground, palette);
}
