// The circle tool (F10) end to end: its points, centre and radius, keep, discard and erase.
#include <gtest/gtest.h>

#include "support/figure_script.h"
#include "support/headless.h"

namespace {

// From the sketch start (320, 239): F10, the action key, the two points.
std::string CircleKeys(const std::string& action, int x1, int y1, int x2, int y2) {
  return std::string(TO_SKETCH) + "F10 " + action + " " + PickKeys(320, 239, x1, y1) +
         PickKeys(x1, y1, x2, y2);
}

TEST(CircleTool, CentreAndRadiusFromTheTwoPoints) {
  struct Case {
    int x1, y1, x2, y2, cx, cy, radius;
  };
  for (const Case& c :
       {Case{100, 100, 140, 120, 120, 110, 20}, Case{100, 100, 105, 100, 103, 100, 2},
        Case{200, 50, 190, 90, 195, 70, 20}, Case{300, 300, 300, 300, 300, 300, 0}}) {
    const HeadlessRun run = RunHeadless(CircleKeys("d", c.x1, c.y1, c.x2, c.y2) + "y Idle\n");
    const Cursor cursor = CursorOf(run);
    EXPECT_EQ(cursor.x, c.cx);
    EXPECT_EQ(cursor.y, c.cy);
    const Extent f = Measure(Picture(run));
    EXPECT_EQ(f.left, c.cx - c.radius) << c.x1 << "," << c.y1;
    EXPECT_EQ(f.right, c.cx + c.radius);
    EXPECT_EQ(f.top, c.cy - c.radius);
    EXPECT_EQ(f.bottom, c.cy + c.radius);
    if (c.radius == 0) {
      EXPECT_EQ(f.count, 1);
    }
  }
}

// Near the left edge a fast step is 7 or 1 pixels, or none; the radius follows the travel.
TEST(CircleTool, TravelOfFastStepsNearTheEdge) {
  struct Case {
    int startX, endX;
  };
  for (const Case& c : {Case{10, 2}, Case{7, 0}, Case{5, 4}, Case{0, 0}}) {
    const std::string keys = std::string(TO_SKETCH) + "F10 D Home Tab Right*" +
                             std::to_string(c.startX) + " Enter Left Enter y Idle\n";
    const HeadlessRun run = RunHeadless(keys);
    const int radius = (c.startX - c.endX) / 2;
    const int centre = c.endX + (c.startX - c.endX) / 2;
    EXPECT_EQ(CursorOf(run).x, centre) << c.startX;
    const Extent f = Measure(Picture(run));
    EXPECT_EQ(f.right, centre + radius) << c.startX;
    EXPECT_EQ(f.top, 239 - radius) << c.startX;
  }
}

// A horizontal line through the middle, drawn with the pen, then a circle across it.
std::string LineThenCircle() {
  return std::string(TO_SKETCH) + "Home Insert Right*40 F12 F10 D Ctrl-Home " +
         PickKeys(0, 0, 160, 200) + PickKeys(160, 200, 240, 280);
}

TEST(CircleTool, DiscardClearsTheCircleAndWhatItCrossed) {
  const HeadlessRun kept = RunHeadless(LineThenCircle() + "x Y Idle\n");
  const auto withCircle = Picture(kept);
  EXPECT_EQ(CursorOf(kept).x, 200);
  EXPECT_EQ(CursorOf(kept).y, 240);
  EXPECT_EQ(PictureBit(withCircle, 160, 240), 1);
  EXPECT_EQ(PictureBit(withCircle, 200, 200), 1);
  for (const std::string answer : {"n", "Esc"}) {
    const auto discarded = Picture(RunHeadless(LineThenCircle() + answer + " Idle\n"));
    // The circle is gone; the line keeps every pixel except the two that the circle covered.
    for (int y = 0; y < 472; ++y)
      for (int x = 0; x < 640; ++x) {
        const int expected = y == 239 && x < 320 && x != 160 && x != 240 ? 1 : 0;
        ASSERT_EQ(PictureBit(discarded, x, y), expected) << answer << " " << x << "," << y;
      }
  }
}

// On a solid picture, E with radius 3 clears the 33 pixels of the circles 0..3 only.
TEST(CircleTool, EraseClearsTheConcentricCircles) {
  const std::string keys = std::string(TO_SKETCH) + "F8 0 F10 e " + PickKeys(320, 239, 97, 100) +
                           PickKeys(97, 100, 103, 100) + "Home Idle\n";
  const auto picture = Picture(RunHeadless(keys));
  int cleared = 0;
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 632; ++x) cleared += 1 - PictureBit(picture, x, y);
  EXPECT_EQ(cleared, 1 + 4 + 12 + 16);
  for (const int dx : {-1, 1})
    for (const int dy : {-1, 1}) EXPECT_EQ(PictureBit(picture, 100 + dx, 100 + dy), 1);
  EXPECT_EQ(PictureBit(picture, 100, 100), 0);
  EXPECT_EQ(PictureBit(picture, 102, 102), 0);
  EXPECT_EQ(PictureBit(picture, 635, 10), 0);  // the right margin
}

TEST(CircleTool, EscapeAndOtherKeys) {
  // Esc at the menu, after an extended key whose scan code is the letter D (F10) and others.
  HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "F10 F10 Left x Esc Idle\n");
  EXPECT_EQ(Measure(Picture(run)).count, 0);
  EXPECT_EQ(CursorOf(run).x, 320);
  // Esc while marking the second point: nothing drawn, the cursor where Esc found it.
  run = RunHeadless(std::string(TO_SKETCH) + "F10 D Right*2 Enter Down*3 Esc Idle\n");
  EXPECT_EQ(Measure(Picture(run)).count, 0);
  EXPECT_EQ(CursorOf(run).x, 336);
  EXPECT_EQ(CursorOf(run).y, 263);
}

TEST(CircleTool, MarginColumnsAreClearedAtTheEnd) {
  const std::string keys = std::string(TO_SKETCH) + "F10 D " + PickKeys(320, 239, 600, 240) +
                           PickKeys(600, 240, 600, 320) + "Y Idle\n";
  const auto picture = Picture(RunHeadless(keys));
  const Extent f = Measure(picture);
  EXPECT_EQ(f.left, 600 - 40);
  EXPECT_EQ(f.right, 631);
}

}  // namespace
