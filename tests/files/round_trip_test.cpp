// Save then retrieve gives back every pixel of the saved rectangle, for random pictures and
// rectangles, blocks and screens alike.
#include <gtest/gtest.h>

#include "support/drawing_scripts.h"

namespace {

struct Rectangle {
  int x1, y1, x2, y2;
};

std::vector<Rectangle> RandomRectangles() {
  std::mt19937 random(31);
  // The last two end on the status line, with the sprite over its text while marking.
  std::vector<Rectangle> rectangles = {{0, 0, 631, 472},
                                       {0, 0, 631, 413},
                                       {5, 3, 630, 471},
                                       {300, 400, 420, 472},
                                       {50, 440, 100, 472}};
  for (int i = 0; i < 6; ++i) {
    const int x1 = static_cast<int>(random() % 620), y1 = static_cast<int>(random() % 460);
    const int x2 = x1 + 1 + static_cast<int>(random() % (631 - x1));
    const int y2 = y1 + 1 + static_cast<int>(random() % (472 - y1));
    rectangles.push_back({x1, y1, x2, y2});
  }
  return rectangles;
}

TEST(RoundTrip, SavedRectangleComesBackPixelForPixel) {
  unsigned seed = 40;
  for (const Rectangle& r : RandomRectangles()) {
    const std::string what = std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" +
                             std::to_string(r.x2) + "," + std::to_string(r.y2);
    const auto picture = RandomArea(++seed);
    const auto dir = ScratchDirectory();
    WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(picture));
    HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") +
                                      SaveKeys("OUT", r.x1, r.y1, r.x2, r.y2) + "Space",
                                  {}, dir);
    ASSERT_EQ(run.File("OUT.K"), CompanionRecord(r.x1, r.x2, r.y1, r.y2)) << what;
    const bool block = (r.x2 - r.x1 + 8) / 8 * (r.y2 - r.y1 + 1) + 4 < 32768;
    if (block) {
      EXPECT_EQ(run.File("OUT.DRW"), MemoryImage(0, BlockImage(picture, r.x1, r.y1, r.x2, r.y2)))
          << what;
      // Into a blank screen at the same corner, by overwrite.
      run =
          RunHeadless(std::string(TO_SKETCH) + RetrieveBlockKeys("OUT", r.x1, r.y1, 'W'), {}, dir);
      const auto expected = BlockImage(picture, r.x1, r.y1, r.x2, r.y2);
      EXPECT_EQ(BlockImage(DrawingArea(run, r.x1, r.y1), r.x1, r.y1, r.x2, r.y2), expected) << what;
      // Nothing outside the rectangle is touched.
      auto outside = DrawingArea(run, r.x1, r.y1);
      for (int y = r.y1; y <= r.y2 && y < 472; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
          outside[y * 80 + x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
      EXPECT_EQ(outside, std::vector<std::uint8_t>(AREA_BYTES, 0)) << what;
    } else {
      EXPECT_EQ(run.File("OUT.DRW"), ScreenDrawing(WithoutMargin(picture))) << what;
      run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("OUT") + "y", {}, dir);
      EXPECT_EQ(DrawingArea(run, 320, 239), WithoutMargin(picture)) << what;
    }
  }
}

}  // namespace
