// The 56 picture buffers (tiles, hero, masks, menu pointer) and their loading from "tiles\".
#include "gfx/tiles.h"

#include "platform/error_line.h"
#include "platform/files.h"
#include "platform/game_paths.h"

namespace {

// clang-format off
constexpr std::array<std::string_view, kPictureCount> kPictureNames = {
    "grass1.mdt",   "water1.mdt",  "tree1.mdt",    "castle1.mdt",  "ledge.mdt",    "redge.mdt",
    "luedge.mdt",   "ruedge.mdt",  "ldedge.mdt",   "rdedge.mdt",   "dedge.mdt",    "uedge.mdt",
    "wallf1.mdt",   "wallle1.mdt", "wallre1.mdt",  "walltop1.mdt", "floor1.mdt",   "sky1.mdt",
    "mountain.mdt", "village.mdt", "sleftcor.mdt", "srupcor.mdt",  "slupcor.mdt",  "srdcor.mdt",
    "wtree.mdt",    "sup1.mdt",    "sdown1.mdt",   "dedgem.mdt",   "uedgem.mdt",   "ledgem.mdt",
    "redgem.mdt",   "path1.mdt",   "cave1.mdt",    "floor2.mdt",   "cwall.mdt",    "bedbot.mdt",
    "bedtop.mdt",   "king1.mdt",   "advisor.mdt",  "yb1.mdt",      "yf1.mdt",      "yl1.mdt",
    "yr1.mdt",      "yb1mask.mdt", "yl1mask.mdt",  "yr1mask.mdt",  "yf1mask.mdt",  "yr2.mdt",
    "yr2mask.mdt",  "yb2.mdt",     "yb2mask.mdt",  "yf2.mdt",      "yf2mask.mdt",  "yl2.mdt",
    "yl2mask.mdt",  "point.mdt",
};
// clang-format on

// Zero-filled at start-up; filled once by LoadTiles and only read afterwards.
std::array<ImageBuffer, kPictureCount> pictureBuffers{};

}  // namespace

const std::array<std::string_view, kPictureCount>& PictureNames() { return kPictureNames; }

int PictureIndex(std::string_view fileName) {
  for (int i = 0; i < kPictureCount; ++i) {
    if (kPictureNames[i] == fileName) return i;
  }
  return -1;
}

ImageBuffer& Picture(std::string_view fileName) {
  const int index = PictureIndex(fileName);
  // Only the 56 names exist; asking for another one is a fault in the caller.
  if (index < 0) FailWith(5, "no picture is named " + QuoteInput(fileName));
  return pictureBuffers[index];
}

std::array<ImageBuffer, kPictureCount>& PictureBuffers() { return pictureBuffers; }

void LoadTiles() {
  ChangeDirectory("tiles\\");
  // The header's segment and offset are ignored: each file goes to the start of its own buffer.
  // A file holding more than the buffer's 260 bytes is refused by the loader before any copy.
  for (int i = 0; i < kPictureCount; ++i) LoadDumpFile(kPictureNames[i], pictureBuffers[i]);
  ChangeDirectory("..");
}

void ResetPictures() {
  for (ImageBuffer& buffer : pictureBuffers) buffer.fill(0);
}
