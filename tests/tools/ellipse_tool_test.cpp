// The ellipse tool (Ctrl-F2) end to end: the axis, the aspect digit, keep and discard.
#include <gtest/gtest.h>

#include "support/figure_script.h"
#include "support/headless.h"

namespace {

std::string EllipseKeys(int x1, int y1, int x2, int y2) {
  return std::string(TO_SKETCH) + "Ctrl-F2 x d " + PickKeys(320, 239, x1, y1) +
         PickKeys(x1, y1, x2, y2);
}

TEST(EllipseTool, WideAndTallEllipses) {
  struct Case {
    int x1, y1, x2, y2;
    const char* digit;
    int cx, cy, left, right, top, bottom;
  };
  for (const Case& c : {Case{100, 100, 200, 140, "5", 150, 120, 100, 200, 95, 145},
                        Case{100, 100, 140, 300, "5", 120, 200, 70, 170, 100, 300},
                        Case{10, 10, 70, 70, "9", 40, 40, 10, 70, 13, 67},
                        Case{10, 10, 70, 70, "1", 40, 40, 10, 70, 37, 43}}) {
    // At the aspect question only 1..9 count: 0, letters and Esc are ignored.
    const HeadlessRun run =
        RunHeadless(EllipseKeys(c.x1, c.y1, c.x2, c.y2) + "0 a Esc " + c.digit + " Y Idle\n");
    EXPECT_EQ(CursorOf(run).x, c.cx);
    EXPECT_EQ(CursorOf(run).y, c.cy);
    const Extent e = Measure(Picture(run));
    EXPECT_EQ(e.left, c.left) << c.x1 << "," << c.y1 << " " << c.digit;
    EXPECT_EQ(e.right, c.right);
    EXPECT_EQ(e.top, c.top);
    EXPECT_EQ(e.bottom, c.bottom);
  }
}

TEST(EllipseTool, PointsTooCloseGiveOnePixel) {
  const HeadlessRun run = RunHeadless(EllipseKeys(200, 200, 201, 201) + "3 Y Idle\n");
  EXPECT_EQ(Measure(Picture(run)).count, 1);
  EXPECT_EQ(PictureBit(Picture(run), 201, 201), 1);
}

// N or Esc at the keep question clears the ellipse and the pen line pixels it crossed.
TEST(EllipseTool, DiscardClearsTheEllipse) {
  const std::string line = std::string(TO_SKETCH) +
                           "Home Insert Right*40 F12 Ctrl-F2 D Ctrl-Home " +
                           PickKeys(0, 0, 100, 200) + PickKeys(100, 200, 300, 280) + "5 ";
  const auto kept = Picture(RunHeadless(line + "y Idle\n"));
  int crossed = 0;
  for (int x = 0; x < 320; ++x) crossed += PictureBit(kept, x, 239) == 1 ? 0 : 1;
  EXPECT_EQ(crossed, 0);
  for (const std::string answer : {"n", "Esc"}) {
    const HeadlessRun run = RunHeadless(line + answer + " Idle\n");
    EXPECT_EQ(CursorOf(run).x, 200);
    EXPECT_EQ(CursorOf(run).y, 240);
    const auto picture = Picture(run);
    // Only the line is left, less the two pixels where the ellipse crossed it.
    for (int y = 0; y < 472; ++y)
      for (int x = 0; x < 640; ++x) {
        const int expected = y == 239 && x < 320 && x != 100 && x != 300 ? 1 : 0;
        ASSERT_EQ(PictureBit(picture, x, y), expected) << answer << " " << x << "," << y;
      }
  }
}

TEST(EllipseTool, EscapeAtTheMenuOrAPoint) {
  HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "Ctrl-F2 F1 Esc Idle\n");
  EXPECT_EQ(Measure(Picture(run)).count, 0);
  EXPECT_EQ(CursorOf(run).x, 320);
  run = RunHeadless(std::string(TO_SKETCH) + "Ctrl-F2 D Left Esc Idle\n");
  EXPECT_EQ(Measure(Picture(run)).count, 0);
  EXPECT_EQ(CursorOf(run).x, 312);
}

}  // namespace
