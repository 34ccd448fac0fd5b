// Where the window host puts the picture: the 4:3 letter box, the whole multiples, and the bars
// that cover the rest of the window.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/sdl_picture_box.h"

namespace {

std::string Text(const SDL_Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h);
}

TEST(PictureBox, TheLargestBoxOfTheShapeOrOfAWholeMultipleIsCentred) {
  const PictureFit fourThree{};
  const PictureFit squareWhole{kShapeWidth, kSquareShapeHeight, true};
  const PictureFit fourThreeWhole{kShapeWidth, kShapeHeight, true};
  struct Case {
    int width, height;
    PictureFit fit;
    std::string box;
  };
  const Case cases[] = {
      {640, 480, fourThree, "0,0 640x480"},            // the shape exactly
      {1000, 700, fourThree, "33,0 933x700"},          // wider: bars left and right
      {800, 1000, fourThree, "0,200 800x600"},         // taller: bars above and below
      {1000, 700, squareWhole, "20,50 960x600"},       // three times 320x200
      {1000, 700, fourThreeWhole, "180,110 640x480"},  // 700 rows hold two 240s, not three
      {200, 100, squareWhole, "-60,-50 320x200"},      // smaller than one: the picture at 1x, cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(Text(PictureBox(c.width, c.height, c.fit)), c.box);
  }
}

TEST(PictureBox, TheBarsAndTheBoxCoverTheWindowOnce) {
  const int width = 1000, height = 700;
  const SDL_Rect box = PictureBox(width, height, PictureFit{kShapeWidth, kSquareShapeHeight, true});
  const Borders borders = BordersAround(box, width, height);
  EXPECT_EQ(Text(borders.bars[0]), "0,0 1000x50");
  EXPECT_EQ(Text(borders.bars[1]), "0,650 1000x50");
  EXPECT_EQ(Text(borders.bars[2]), "0,50 20x600");
  EXPECT_EQ(Text(borders.bars[3]), "980,50 20x600");
  // Every pixel of the window lies in exactly one of the five rectangles.
  for (int y = 0; y < height; y += 7) {
    for (int x = 0; x < width; x += 7) {
      int covering = 0;
      const SDL_Point point{x, y};
      covering += SDL_PointInRect(&point, &box) ? 1 : 0;
      for (const SDL_Rect& bar : borders.bars) covering += SDL_PointInRect(&point, &bar) ? 1 : 0;
      ASSERT_EQ(covering, 1) << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
