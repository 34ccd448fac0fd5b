// The icon: the hero over the grass, enlarged by whole factors, from the data's own files.
#include "gfx/icon.h"

#include "gfx/image.h"
#include "platform/display_types.h"
#include "platform/dump_format.h"
#include "platform/game_paths.h"
#include "platform/regular_file.h"

namespace {

constexpr int kPictureSide = 16;
constexpr int kPaletteEntries = 256;
// 256 entries of red, green, blue and a spare byte; a 1023-byte palette, as the game saves one,
// lacks only the last spare byte.
constexpr size_t kPaletteBytes = 4 * kPaletteEntries;
constexpr size_t kShortestPalette = kPaletteBytes - 1;

// The palette index at (x, y) of a picture; 0 outside it and past the end of its bytes.
uint8_t IndexAt(std::span<const uint8_t> image, int x, int y) {
  if (x >= ImageWidth(image) || y >= ImageHeight(image)) return 0;
  const size_t at = 4 + static_cast<size_t>(y) * ImageWidth(image) + x;
  return at < image.size() ? image[at] : 0;
}

// The data of the dump file `name` in `dir`, found as the game finds its files, or nothing when
// it is missing or not whole.
std::optional<std::vector<uint8_t>> DumpData(const std::string& dir, const std::string& name,
                                             size_t capacity) {
  const std::string path = ResolveGamePath(dir + "\\" + name);
  if (path.empty()) return std::nullopt;
  const FileRead file = ReadRegularFile(path, kDumpHeaderBytes + capacity);
  if (file.status != FileReadStatus::Read) return std::nullopt;
  const std::optional<std::string_view> data = WholeDumpData(file.bytes, capacity);
  if (!data) return std::nullopt;
  return std::vector<uint8_t>(data->begin(), data->end());
}

// The palette file's entries as 0xRRGGBB, widened as the display widens them.
std::optional<std::array<uint32_t, 256>> PaletteFrom(const std::string& dir) {
  std::optional<std::vector<uint8_t>> bytes = DumpData(dir, "nmedia.pal", kPaletteBytes);
  if (!bytes || bytes->size() < kShortestPalette) return std::nullopt;
  bytes->resize(kPaletteBytes, 0);
  std::array<uint32_t, 256> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    const Rgb entry{(*bytes)[4 * i], (*bytes)[4 * i + 1], (*bytes)[4 * i + 2]};
    palette[i] =
        uint32_t{Widen6To8(entry.r)} << 16 | uint32_t{Widen6To8(entry.g)} << 8 | Widen6To8(entry.b);
  }
  return palette;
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
  const auto hero = DumpData(dir, std::string("tiles\\") + kIconHero, kImageBufferBytes);
  const auto ground = DumpData(dir, std::string("tiles\\") + kIconGround, kImageBufferBytes);
  const auto palette = PaletteFrom(dir);
  if (!hero || !ground || !palette || size < kPictureSide) return std::nullopt;
  return DrawIcon(size, *hero, *ground, *palette);
}
