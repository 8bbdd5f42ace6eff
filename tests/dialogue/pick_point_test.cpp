// The cursor positioning dialogue end to end, seen through the tools that take their radius
// from its travel values: steps at the limits, moves both ways on one axis, and a travel that
// happens to equal the old cancel mark.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machine/primitives.h"
#include "machine/screen.h"
#include "support/dump_keys.h"
#include "support/figure_script.h"
#include "support/headless.h"

namespace {

// The drawing area holding only the circle, as the circle tool leaves it.
std::vector<std::uint8_t> CirclePicture(int cx, int cy, int radius) {
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  DrawCircle(cx, cy, radius, 1);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) screenBitmap[y * BYTES_PER_ROW + BYTES_PER_ROW - 1] = 0;
  return std::vector<std::uint8_t>(screenBitmap, screenBitmap + 472 * BYTES_PER_ROW);
}

// The circle's second point is reached from the first by the keys; the travel of that marking
// gives the radius, the two points the centre.
TEST(PickPoint, TravelOfStepsAtTheLimitsAndBothWaysOnOneAxis) {
  struct Case {
    int x1, y1;
    const char* keys;  // from the first point to the second
    int x2, y2, radius;
  };
  for (const Case& c : {
           // A fast step Right is 7 and then 1 pixel where there is room, else what fits.
           Case{624, 100, "Right", 631, 100, 3},
           Case{625, 100, "Right", 626, 100, 0},
           Case{300, 464, "Down", 300, 471, 3},
           Case{300, 465, "Down", 300, 466, 0},
           // Overshoot and correct: the travel is the net distance.
           Case{100, 100, "Down*5 Up*2", 100, 124, 12},
           Case{200, 100, "Right*6 Left*2", 232, 100, 16},
           Case{200, 100, "Left*3 Tab Right*5", 181, 100, 9},
       }) {
    SCOPED_TRACE(std::to_string(c.x1) + ", " + std::to_string(c.y1) + " then " + c.keys);
    const std::string keys = std::string(TO_SKETCH) + "F10 d " + PickKeys(320, 239, c.x1, c.y1) +
                             c.keys + " Enter y Idle\n";
    const HeadlessRun run = RunHeadless(keys);
    // The centre lies halfway from the second point to the first.
    const int cx = c.x2 + (c.x1 - c.x2) / 2, cy = c.y2 + (c.y1 - c.y2) / 2;
    const Cursor cursor = CursorOf(run);
    EXPECT_EQ(cursor.x, cx);
    EXPECT_EQ(cursor.y, cy);
    EXPECT_EQ(Picture(run), CirclePicture(cx, cy, c.radius));
  }
}

// Home from x 587, then End and Home 51 times: the left travel is exactly -32768, the value
// that once stood for Esc. Enter still confirms the point.
std::string TravelOf32768() {
  std::string keys = "Home ";
  for (int i = 0; i < 51; ++i) keys += "End Home ";
  return keys + "Enter ";
}

TEST(PickPoint, NoDistanceIsTakenForACancel) {
  // The line tool: the first point is (0, 239) after that travel, the second (16, 239).
  const std::string toX587 = "End Tab Left*44 Tab ";
  const HeadlessRun line = RunHeadless(std::string(TO_SKETCH) + toX587 + "F9 d " + TravelOf32768() +
                                       "Right*2 Enter y Idle\n");
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  DrawLine(0, 239, 16, 239, 1);
  const std::vector<std::uint8_t> expected(screenBitmap, screenBitmap + 472 * BYTES_PER_ROW);
  EXPECT_EQ(CursorOf(line).x, 16);
  EXPECT_EQ(Picture(line), expected);

  // The printer dump: the corner (0, 0) after that travel prints the one column of pixel (0, 0).
  const HeadlessRun dump = RunHeadless(std::string(TO_SKETCH) + "Ctrl-Home Tab Insert Right F12 " +
                                           "Tab " + toX587 + "PgUp F3 n 1 8 " + TravelOf32768(),
                                       {"--printer", "out.prn"});
  const Bytes pass = {27, 42, 1, 1, 0, 128, 27, 51, 1, 13, 10};
  EXPECT_EQ(dump.File("out.prn"), Cat({{27, 64}, pass, pass, {27, 74, 22}, {27, 64}}));
  std::vector<std::uint8_t> pixel(472 * BYTES_PER_ROW, 0);
  SetBit(pixel, 0, 0);
  EXPECT_EQ(Picture(dump), pixel);
  EXPECT_EQ(CursorOf(dump).x, 0);
}

}  // namespace
