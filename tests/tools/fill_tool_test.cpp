// The fill tool (F8) end to end: a rectangle drawn with the pen, filled with the patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/figure_script.h"
#include "support/headless.h"

namespace {

// The pen draws the outline x 320..360, y 239..279; the cursor then rests inside at (328, 247).
const std::string OUTLINE =
    std::string(TO_SKETCH) + "Insert Right*5 Down*5 Left*5 Up*5 F12 Right Down ";

bool OnOutline(int x, int y) {
  return ((x == 320 || x == 360) && y >= 239 && y <= 279) ||
         ((y == 239 || y == 279) && x >= 320 && x <= 360);
}

// The ten patterns as they must look: one string per pixel row of the tile, '#' for a set
// pixel, repeated across from x 0 and down from y 0.
const std::vector<std::string> REFERENCE_PATTERNS[10] = {
    {"########"},
    {".#.#.#.#", ".#.#.#.#"},
    {"#...#...", "..#...#."},
    {"#...#...", "........", "..#...#.", "........"},
    {"...#....", "........", ".......#", "........"},
    {"........", ".#.#.#..", "........"},
    {"##....##", "........", "...##...", "........"},
    {"###..###", "........", "..##..##", "........"},
    {"##..##..", "##..##..", "........", "..##..##", "..##..##", "........"},
    {"##.##.##"},
};

int ReferenceBit(int digit, int x, int y) {
  const std::vector<std::string>& rows = REFERENCE_PATTERNS[digit];
  return rows[static_cast<std::size_t>(y) % rows.size()][static_cast<std::size_t>(x % 8)] == '#';
}

TEST(FillTool, EveryPatternInsideAClosedOutline) {
  for (int digit = 0; digit <= 9; ++digit) {
    // Letters, punctuation and extended keys are ignored at the pattern prompt.
    const HeadlessRun run =
        RunHeadless(OUTLINE + "F8 a . Left F1 " + std::to_string(digit) + " Idle\n");
    EXPECT_EQ(CursorOf(run).x, 328);
    EXPECT_EQ(CursorOf(run).y, 247);
    std::vector<std::uint8_t> expected(472 * 80, 0);
    for (int y = 0; y < 472; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool inside = x > 320 && x < 360 && y > 239 && y < 279;
        if (OnOutline(x, y) || (inside && ReferenceBit(digit, x, y))) SetBit(expected, x, y);
      }
    EXPECT_EQ(Picture(run), expected) << "pattern " << digit;
  }
}

TEST(FillTool, EscapeChangesNothing) {
  const HeadlessRun run = RunHeadless(OUTLINE + "F8 Esc Idle\n");
  const auto picture = Picture(run);
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(PictureBit(picture, x, y), OnOutline(x, y) ? 1 : 0);
  EXPECT_EQ(CursorOf(run).x, 328);
}

// Outside the outline the region reaches the screen edges and the status line; the margin
// columns are cleared afterwards. A fill started on the outline does nothing.
TEST(FillTool, OutsideTheOutlineAndOnIt) {
  const HeadlessRun run = RunHeadless(OUTLINE + "Home F8 0 Idle\n");
  const auto picture = Picture(run);
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool inside = x > 320 && x < 360 && y > 239 && y < 279;
      ASSERT_EQ(PictureBit(picture, x, y), x >= 632 || inside ? 0 : 1) << x << "," << y;
    }
  const HeadlessRun onOutline =
      RunHeadless(std::string(TO_SKETCH) + "Insert Right F12 Left F8 0 Idle\n");
  const auto unchanged = Picture(onOutline);
  int set = 0;
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x) set += PictureBit(unchanged, x, y);
  EXPECT_EQ(set, 8);
}

// Neighbouring areas filled one after the other show one continuous pattern.
TEST(FillTool, PatternIsAnchoredAtTheScreenOrigin) {
  const auto picture = Picture(RunHeadless(OUTLINE + "F8 2 Home F8 2 Idle\n"));
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x) {
      const int expected = OnOutline(x, y) ? 1 : x >= 632 ? 0 : ReferenceBit(2, x, y);
      ASSERT_EQ(PictureBit(picture, x, y), expected) << x << "," << y;
    }
}

}  // namespace
