// Drawing the palette, the font and a map into PNG-sized pictures.
#include "data/export_sheets.h"

#include <filesystem>

#include "game/game_state.h"
#include "game/map.h"
#include "game/tile_table.h"
#include "gfx/image.h"
#include "gfx/tiles.h"
#include "kit/tool_runtime.h"
#include "platform/directories.h"
#include "platform/utf8_path.h"
#include "ui/font.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSheetBackground = 0x0000AA;  // the window blue of the game's messages
constexpr uint32_t kGridLine = 0x5555FF;
constexpr uint32_t kInk = 0xFFFFFF;
constexpr uint32_t kBadCell = 0xFF0000;      // a glyph cell holding neither 0 nor 1
constexpr uint32_t kNoPicture = 0xFF8000;    // a code the tile table gives no picture
constexpr uint32_t kMissingFile = 0x00FFFF;  // a picture the table names but data/ lacks
constexpr uint32_t kViewOutline = 0xFFFF00;

// One glyph of FontGlyphs at (x, y), cells of scale x scale pixels.
void DrawGlyph(RgbImage& out, int x, int y, int scale, int code) {
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 6; ++column) {
      int16_t cell = FontGlyphs(code, row, column);
      if (cell == 0) {
        continue;
      }
      out.Fill(x + (column - 1) * scale, y + (row - 1) * scale, scale, scale,
               cell == 1 ? kInk : kBadCell);
    }
  }
}

void DrawSample(RgbImage& out, int x, int y, int scale, std::string_view text) {
  for (unsigned char c : text) {
    if (c <= 128) {
      DrawGlyph(out, x, y, scale, c);
    }
    x += 6 * scale;
  }
}

void Outline(RgbImage& out, int x, int y, int w, int h, uint32_t colour) {
  out.Fill(x, y, w, 1, colour);
  out.Fill(x, y + h - 1, w, 1, colour);
  out.Fill(x, y, 1, h, colour);
  out.Fill(x + w - 1, y, 1, h, colour);
}

// Like the game's transparent put: colour 0 leaves what is below.
void DrawSprite(RgbImage& out, int x, int y, std::span<const uint8_t> image,
                const GamePalette& palette) {
  int width = ImageWidth(image), height = ImageHeight(image);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      uint8_t index = image[4 + row * width + column];
      if (index) {
        out.Set(x + column, y + row, palette.rgb[index]);
      }
    }
  }
}

}  // namespace

IndexedImage PaletteSheet() {
  IndexedImage out{256, 256, {}};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      out.indices.push_back(static_cast<uint8_t>(y / 16 * 16 + x / 16));
    }
  }
  return out;
}

RgbImage FontSheet(const std::string& dataDir, int scale) {
  // The game loads its font from the current directory; the tool's own stays as it was.
  std::string toolDirectory = CurrentDirectory();
  SetStartDirectory(Utf8Path(fs::absolute(PathFromUtf8(dataDir))));
  RunGameService("fontdata.dat", [] { LoadFont(); });
  SetStartDirectory(toolDirectory);
  const int cellW = 6 * scale + 2, cellH = 8 * scale + 2;
  const char* samples[] = {"Welcome to Castle Gwendor, brave Brek!",
                           "The quick brown fox jumps over the lazy dog.",
                           "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"};
  int sampleWidth = 44 * 6 * scale;
  RgbImage out(std::max(16 * cellW + 1, sampleWidth + 4), 8 * cellH + 1 + 3 * 10 * scale + 4 + 40);
  out.Fill(0, 0, out.width, out.height, kSheetBackground);
  for (int code = 0; code < 128; ++code) {
    int x = code % 16 * cellW, y = code / 16 * cellH;
    Outline(out, x, y, cellW + 1, cellH + 1, kGridLine);
    DrawGlyph(out, x + 1, y + 1, scale, code);
  }
  int y = 8 * cellH + 4;
  for (const char* text : samples) {
    DrawSample(out, 2, y, scale, text);
    y += 10 * scale;
  }
  for (const char* text : samples) {  // and as small as the game can draw it
    DrawSample(out, 2, y, 1, text);
    y += 10;
  }
  return out;
}

RgbImage MapSheet(const std::string& dataDir, const std::string& mapFile) {
  GamePalette palette = LoadGamePalette(dataDir);
  LoadPresentPictures(dataDir);
  std::string path = Utf8Path(fs::absolute(PathFromUtf8(dataDir)) / PathFromUtf8(mapFile));
  MapGrid.Clear();
  RunGameService(path, [&] { LoadMap(path); });
  RgbImage out(kGridSize * 16, kGridSize * 16);
  for (int row = kGridMin; row <= kGridMax; ++row) {
    for (int column = kGridMin; column <= kGridMax; ++column) {
      int x = (column - kGridMin) * 16, y = (row - kGridMin) * 16;
      std::span<const uint8_t> picture = TilePicture(MapGrid(column, row), MapStyle);
      if (picture.empty()) {
        out.Fill(x, y, 16, 16, kNoPicture);
      } else if (ImageWidth(picture) == 0) {
        out.Fill(x, y, 16, 16, kMissingFile);
      } else {
        DrawPicture(out, x, y, 1, picture, palette);
      }
    }
  }
  // The start view as the game shows it: 20 cells across, 12 and a half down, the hero standing
  // 4 pixels above the cell (ViewX + 10, ViewY + 6).
  int viewLeft = (ViewX - kGridMin) * 16, viewTop = (ViewY - kGridMin) * 16;
  Outline(out, viewLeft, viewTop, 320, 200, kViewOutline);
  std::span<const uint8_t> hero = Picture("yf1.mdt");
  if (ImageWidth(hero) == 16) {
    DrawSprite(out, viewLeft + 160, viewTop + 92, hero, palette);
  }
  Outline(out, viewLeft + 160, viewTop + 96, 16, 16, kInk);
  return out;
}
