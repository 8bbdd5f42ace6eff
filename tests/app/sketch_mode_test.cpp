// Sketch mode end to end: pen modes, speeds, jumps and the exit question.
#include <gtest/gtest.h>

#include "support/drawing_scripts.h"
#include "support/headless.h"

namespace {

// Keys that move the sketch cursor from (320, 239) to (x, y) in Safety mode and leave the step
// at 8 pixels.
std::string MoveTo(int x, int y) {
  std::string keys = "Ctrl-Home ";
  keys += "Right*" + std::to_string(x / 8) + " Down*" + std::to_string(y / 8) + " Tab ";
  keys += "Right*" + std::to_string(x % 8) + " Down*" + std::to_string(y % 8) + " Tab ";
  return keys;
}

// The screen's drawing area with the sprite at (x, y) taken off again.
std::vector<std::uint8_t> Drawing(const HeadlessRun& run, int x, int y) {
  std::vector<std::uint8_t> bitmap = run.screen;
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx)
      bitmap[(y + dy) * 80 + (x + dx) / 8] ^= static_cast<std::uint8_t>(0x80 >> ((x + dx) % 8));
  bitmap.resize(472 * 80);
  return bitmap;
}

std::vector<std::uint8_t> Blank() {
  return std::vector<std::uint8_t>(472 * 80, 0);
}

std::string Status(int x, int y, const char* mode, int step) {
  char text[81];
  std::snprintf(text, sizeof text,
                "SKETCH MODE .. Tab toggles speed           X = %3d    Y = %3d   %s   S=%2d", x, y,
                mode, step);
  return text;
}

TEST(SketchMode, FastDrawDownMarksEightPixelsAndLeavesTheLast) {
  const HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + MoveTo(100, 100) + "Insert Down");
  std::vector<std::uint8_t> expected = Blank();
  for (int y = 100; y <= 107; ++y) SetBit(expected, 100, y);
  EXPECT_EQ(Drawing(run, 100, 108), expected);
  EXPECT_EQ(run.StatusLine(), Status(100, 108, "Insert", 8));
  // The next step marks the position where the last one ended.
  const HeadlessRun more =
      RunHeadless(std::string(TO_SKETCH) + MoveTo(100, 100) + "Insert Down Tab Right");
  SetBit(expected, 100, 108);
  EXPECT_EQ(Drawing(more, 101, 108), expected);
}

TEST(SketchMode, StepsAtTheEdgesAreClamped) {
  // Right in fast draw mode from x 628 ends at 631, marking 628..631.
  const HeadlessRun right = RunHeadless(std::string(TO_SKETCH) + MoveTo(628, 10) + "Insert Right");
  std::vector<std::uint8_t> expected = Blank();
  for (int x = 628; x <= 631; ++x) SetBit(expected, x, 10);
  EXPECT_EQ(Drawing(right, 631, 10), expected);
  // Down at y 471 in draw mode stays and marks (x, 471).
  const HeadlessRun down = RunHeadless(std::string(TO_SKETCH) + "PgDn Insert Down");
  EXPECT_EQ(down.StatusLine(), Status(320, 471, "Insert", 8));
  EXPECT_EQ(down.Pixel(320, 471), 0);  // set, and inverted by the sprite over it
  EXPECT_EQ(down.Pixel(321, 471), 1);
}

// Save marks its lower-right corner down to the first row of the status line, driven there by
// the arrow keys as by the jump keys, and leaves the sketch cursor there: steps from y 472 end,
// fast or slow, drawing or erasing, and come back inside the limits.
TEST(SketchMode, StepsFromTheRowThatSaveLeavesEnd) {
  const std::string save = "F1 y " + TypeName("PIC") + "Ctrl-Home Enter ";
  struct Case {
    const char* corner;       // keys that take the marking cursor from (0, 0) to (631, 472)
    const char* steps;        // in sketch mode from (631, 472)
    int y;                    // where the steps end
    std::vector<int> marked;  // rows of column 631 set afterwards
    const char* mode;
    int speed;
  };
  for (const Case& c : {
           Case{"End Down*60", "Insert Down", 471, {471}, "Insert", 8},
           Case{"Ctrl-End", "Insert Down", 471, {471}, "Insert", 8},
           Case{"End Down*59 Tab Down*3 Tab",
                "Insert Up",
                464,
                {465, 466, 467, 468, 469, 470, 471},
                "Insert",
                8},
           Case{"Ctrl-End", "Insert Tab Down", 471, {}, "Insert", 1},
           Case{"Ctrl-End", "Delete Down", 471, {}, "Delete", 8},
       }) {
    SCOPED_TRACE(std::string(c.corner) + " then " + c.steps);
    const HeadlessRun run =
        RunHeadless(std::string(TO_SKETCH) + save + c.corner + " Enter Space " + c.steps + " Idle");
    // The corner was taken at (631, 472): the whole drawing area was saved.
    EXPECT_EQ(run.File("PIC.K"), CompanionRecord(0, 631, 0, 472));
    EXPECT_EQ(run.File("PIC.DRW"), ScreenDrawing(std::vector<std::uint8_t>(AREA_BYTES, 0)));
    std::vector<std::uint8_t> expected = Blank();
    for (const int y : c.marked) SetBit(expected, 631, y);
    EXPECT_EQ(Drawing(run, 631, c.y), expected);
    EXPECT_EQ(run.StatusLine(), Status(631, c.y, c.mode, c.speed));
  }
}

TEST(SketchMode, SlowEraseClearsTheStartPixel) {
  const std::string draw = std::string(TO_SKETCH) + MoveTo(49, 60) + "Tab Insert Right Right ";
  // 49..51 of row 60 are set on the way to (50, 60); then erase from there to the left.
  const HeadlessRun run = RunHeadless(draw + "Left Delete Left Home");
  std::vector<std::uint8_t> expected = Blank();
  SetBit(expected, 49, 60);
  SetBit(expected, 51, 60);
  EXPECT_EQ(Drawing(run, 0, 60), expected);
  EXPECT_EQ(run.StatusLine(), Status(0, 60, "Delete", 1));
}

TEST(SketchMode, JumpsNeverDrawAndOtherKeysChangeNothing) {
  const HeadlessRun run =
      RunHeadless(std::string(TO_SKETCH) +
                  "Insert Home End PgUp PgDn Ctrl-Home Ctrl-End Esc a Z Ctrl-F4 "
                  "Ctrl-PgUp Ctrl-A Enter Space Print");
  EXPECT_EQ(Drawing(run, 631, 471), Blank());
  EXPECT_EQ(run.StatusLine(), Status(631, 471, "Insert", 8));
  // Insert does not draw by itself; F12 returns to Safety.
  const HeadlessRun safety = RunHeadless(std::string(TO_SKETCH) + "Insert F12 Down");
  EXPECT_EQ(Drawing(safety, 320, 247), Blank());
}

TEST(SketchMode, TabTogglesTheStepWidth) {
  EXPECT_EQ(RunHeadless(std::string(TO_SKETCH) + "Tab").StatusLine(),
            Status(320, 239, "Safety", 1));
  EXPECT_EQ(RunHeadless(std::string(TO_SKETCH) + "Tab Tab Up").StatusLine(),
            Status(320, 231, "Safety", 8));
}

TEST(SketchMode, ExitQuestion) {
  // Esc and other keys leave the question standing.
  const HeadlessRun waiting = RunHeadless(std::string(TO_SKETCH) + "Ctrl-E Esc F1 x");
  EXPECT_EQ(waiting.StatusLine(), " EXIT SORVANE...Are you SURE ?   y / n");
  EXPECT_EQ(waiting.log.back(), "end keys");
  // N goes back with the drawing unchanged.
  const HeadlessRun no = RunHeadless(std::string(TO_SKETCH) + "Insert Down Ctrl-E n Idle");
  EXPECT_EQ(no.StatusLine(), Status(320, 247, "Insert", 8));
  EXPECT_EQ(no.Pixel(320, 240), 1);
  // Y ends on a cleared text screen.
  const HeadlessRun yes = RunHeadless(std::string(TO_SKETCH) + "Insert Down Ctrl-E y F1");
  EXPECT_EQ(yes.rows.size(), 25u);
  for (const std::string& row : yes.rows) EXPECT_EQ(row, "");
  EXPECT_EQ(yes.log.back(), "end program");
}

}  // namespace
