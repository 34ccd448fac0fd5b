// Putting pictures with colour 0 transparent, clipped to the frame.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/image.h"
#include "gfx/primitives.h"
#include "platform/display_types.h"
#include "world_fixture.h"

namespace {

constexpr uint8_t kBackground = 200;

// A 16x16 picture whose pixels count 1, 2, 3, ... (never the background), so a misplaced pixel
// shows.
std::vector<uint8_t> NumberedImage() {
  std::vector<uint8_t> image = SolidImage(16, 16, 0);
  for (int p = 0; p < 256; ++p) image[4 + p] = static_cast<uint8_t>(1 + p % 199);
  return image;
}

Frame Filled(uint8_t colour) {
  Frame frame;
  frame.fill(colour);
  return frame;
}

// What PutTransparent must leave, pixel by pixel in storage order: every picture pixel that is
// not 0 and lies on the frame. Bytes beyond the buffer are 0 and draw nothing.
Frame Expected(const std::vector<uint8_t>& image, int x, int y) {
  Frame frame = Filled(kBackground);
  const int64_t w = ImageWidth(image), h = ImageHeight(image);
  for (int64_t p = 0; p < w * h && 4 + p < static_cast<int64_t>(image.size()); ++p) {
    const int64_t c = p % w, r = p / w;
    const uint8_t byte = image[4 + p];
    if (byte != 0 && x + c >= 0 && x + c < 320 && y + r >= 0 && y + r < 200) {
      frame[(y + r) * 320 + x + c] = byte;
    }
  }
  return frame;
}

int CountChanged(const Frame& frame) {
  int changed = 0;
  for (uint8_t byte : frame) changed += byte != kBackground;
  return changed;
}

struct ClipCase {
  int x, y;
  int visiblePixels;  // pixels of the 16x16 picture that land on the frame
};

TEST(PutTransparent, ClipsToTheFrameWithoutShiftingThePicture) {
  std::vector<uint8_t> holed = NumberedImage();
  for (int p = 0; p < 256; p += 3) holed[4 + p] = 0;  // colour 0 on every third pixel
  for (const std::vector<uint8_t>& image : {NumberedImage(), holed}) {
    for (int x : {-15, -5, -1, 1, 303, 305, 317, 319}) {
      for (int y : {-15, -1, 0, 1, 100, 184, 185, 199}) {
        Frame frame = Filled(kBackground);
        PutTransparent(image, x, y, frame);
        EXPECT_EQ(frame, Expected(image, x, y)) << "at " << x << "," << y;
      }
    }
  }
  const std::vector<uint8_t> image = NumberedImage();
  const ClipCase cases[] = {
      {100, 50, 256}, {-8, 50, 128},   {312, 50, 128}, {100, 192, 128},   {100, -16, 0},
      {100, 200, 0},  {-8, -8, 64},    {312, 192, 64}, {-16, 0, 0},       {320, 0, 0},
      {0, 0, 256},    {304, 184, 256}, {-32768, 0, 0}, {32767, 32767, 0}, {100, -15, 16},
  };
  for (const ClipCase& c : cases) {
    Frame frame = Filled(kBackground);
    PutTransparent(image, c.x, c.y, frame);
    EXPECT_EQ(frame, Expected(image, c.x, c.y)) << "at " << c.x << "," << c.y;
    EXPECT_EQ(CountChanged(frame), c.visiblePixels) << "at " << c.x << "," << c.y;
  }
}

TEST(PutTransparent, LeftHalfAtMinusEightLandsInColumnsZeroToSeven) {
  const std::vector<uint8_t> image = NumberedImage();
  Frame frame = Filled(kBackground);
  PutTransparent(image, -8, 0, frame);
  EXPECT_EQ(frame[0], image[4 + 8]);  // picture column 8 at screen column 0
  EXPECT_EQ(frame[7], image[4 + 15]);
  EXPECT_EQ(frame[8], kBackground);
  frame = Filled(kBackground);
  PutTransparent(image, 312, 0, frame);
  EXPECT_EQ(frame[312], image[4]);
  EXPECT_EQ(frame[319], image[4 + 7]);
  EXPECT_EQ(frame[320], kBackground);  // row 1 column 0: nothing wraps round
}

TEST(PutTransparent, ColourZeroLetsTheFrameShowThrough) {
  std::vector<uint8_t> image = NumberedImage();
  for (int p = 0; p < 256; p += 2) image[4 + p] = 0;
  Frame frame = Filled(kBackground);
  PutTransparent(image, 10, 10, frame);
  EXPECT_EQ(frame[10 * 320 + 10], kBackground);
  EXPECT_EQ(frame[10 * 320 + 11], image[5]);

  const std::vector<uint8_t> blank = SolidImage(16, 16, 0);
  frame = Filled(kBackground);
  PutTransparent(blank, 10, 10, frame);
  EXPECT_EQ(frame, Filled(kBackground));
}

TEST(PutTransparent, WidthFieldLowBitsAreIgnored) {
  std::vector<uint8_t> image = SolidImage(16, 2, 9);
  image[0] = 130;  // 16 pixels and two stray bits
  Frame frame = Filled(kBackground);
  PutTransparent(image, 0, 0, frame);
  EXPECT_EQ(frame[15], 9);
  EXPECT_EQ(frame[16], kBackground);
  EXPECT_EQ(frame[320 + 15], 9);  // the second row starts after 16 bytes, not 16.25
  EXPECT_EQ(CountChanged(frame), 32);
}

// A picture buffer is 260 bytes; size fields that claim more must read nothing beyond it.
TEST(PutTransparent, SizeFieldsBiggerThanTheBufferReadOnlyTheBuffer) {
  ImageBuffer buffer{};
  buffer.fill(7);
  const struct {
    int widthField, height;
  } fields[] = {{8191 * 8, 65535}, {320 * 8, 200}, {64 * 8, 64}, {8, 65535}};
  for (const auto& f : fields) {
    buffer[0] = static_cast<uint8_t>(f.widthField & 0xFF);
    buffer[1] = static_cast<uint8_t>((f.widthField >> 8) & 0xFF);
    buffer[2] = static_cast<uint8_t>(f.height & 0xFF);
    buffer[3] = static_cast<uint8_t>(f.height >> 8);
    std::vector<uint8_t> asVector(buffer.begin(), buffer.end());
    for (const auto& at : {std::pair{0, 0}, std::pair{-100, -3}, std::pair{310, 190}}) {
      Frame frame = Filled(kBackground);
      PutTransparent(buffer, at.first, at.second, frame);
      EXPECT_EQ(frame, Expected(asVector, at.first, at.second))
          << f.widthField << "x" << f.height << " at " << at.first << "," << at.second;
    }
  }
}

TEST(PutTransparent, EmptyOrHeaderOnlyPicturesDrawNothing) {
  Frame frame = Filled(kBackground);
  PutTransparent({}, 0, 0, frame);
  const std::vector<uint8_t> header = {128, 0, 16, 0};
  PutTransparent(header, 0, 0, frame);
  const std::vector<uint8_t> zeroSize = {0, 0, 0, 0, 5, 5, 5};
  PutTransparent(zeroSize, 0, 0, frame);
  EXPECT_EQ(frame, Filled(kBackground));
}

}  // namespace
