// F7 end to end: the seven styles, word processor and direct positioning, the pen's limits.
#include <gtest/gtest.h>

#include <cstdio>

#include "machine/text.h"
#include "support/headless.h"

namespace {

// The drawing area with the sketch cursor at (0, 0), where F7 leaves it, taken off.
std::vector<std::uint8_t> Drawing(const HeadlessRun& run) {
  std::vector<std::uint8_t> s(run.screen.begin(), run.screen.begin() + 37760);
  for (int row = 0; row < 8; ++row) s[row * 80] ^= 0xFF;
  return s;
}

// Character c of the screen font written as style R at pixel (x, y).
void PutChar(std::vector<std::uint8_t>& bitmap, int c, int x, int y) {
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 8; ++b)
      if ((SCREEN_FONT_8X8[c][r] >> (7 - b)) & 1) SetBit(bitmap, x + b, y + r);
}

bool ShowsPosition(const HeadlessRun& run, int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "X = %3d    Y = %3d", x, y);
  return run.StatusLine().find(text) != std::string::npos;
}

}  // namespace

TEST(FontMode, StyleRLandsOnTextCells79ToALine) {
  // 80 characters: the 80th overwrites the 79th at x 624; Enter starts the next line at 0.
  std::string line;
  for (int i = 0; i < 80; ++i) line += static_cast<char>('A' + i % 26);
  const auto run = RunHeadless(std::string(TO_SKETCH) + "F7 n r \"" + line + "\" Enter \"Hi\" " +
                               "PgDn \"x\" Esc\n");
  std::vector<std::uint8_t> expected(37760, 0);
  for (int i = 0; i < 78; ++i) PutChar(expected, line[i], 8 * i, 0);
  PutChar(expected, line[79], 624, 0);
  PutChar(expected, 'H', 0, 8);
  PutChar(expected, 'i', 8, 8);
  PutChar(expected, 'x', 16, 463);  // the last line is at 463, not on the text grid
  EXPECT_EQ(Drawing(run), expected);
  EXPECT_TRUE(ShowsPosition(run, 0, 0)) << run.StatusLine();
  EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos);
}

TEST(FontMode, EachStyleCoversExactlyItsCell) {
  struct Case {
    char letter;
    int width, height;
    bool (*set)(int dx, int dy);  // which pixels of the cell a solid block sets
  };
  auto all = [](int, int) { return true; };
  const Case cases[] = {
      {'R', 8, 8, all},
      {'L', 16, 8, [](int dx, int) { return dx % 2 == 0; }},
      {'W', 16, 8, all},
      {'B', 16, 16, all},
      {'G', 16, 16, [](int dx, int dy) { return dx % 2 == dy % 2; }},
      {'E', 16, 24, all},
      {'C', 32, 24, all},
  };
  for (const Case& c : cases) {
    // Direct positioning: the pen at (7, 14), the solid block (code 219) drawn twice in place.
    const auto run = RunHeadless(std::string(TO_SKETCH) + "F7 y " + c.letter +
                                 " Right Down*2 Code-219 Code-219 Esc\n");
    std::vector<std::uint8_t> expected(37760, 0);
    for (int dy = 0; dy < c.height; ++dy)
      for (int dx = 0; dx < c.width; ++dx)
        if (c.set(dx, dy)) SetBit(expected, 7 + dx, 14 + dy);
    EXPECT_EQ(Drawing(run), expected) << c.letter;
  }
}

TEST(FontMode, DeleteClearsOnlyThePixelsItsStylePaints) {
  // A wide solid block, then Delete in style L and in style G over it.
  const std::string block = "F7 n w Code-219 Esc ";
  const auto light = RunHeadless(std::string(TO_SKETCH) + block + "F7 n l Delete Esc\n");
  const auto giant = RunHeadless(std::string(TO_SKETCH) + block + "F7 n g Delete Esc\n");
  for (int x = 8; x < 16; ++x) {  // beyond the sketch cursor
    EXPECT_EQ(light.Pixel(x, 3), x % 2) << x;
    EXPECT_EQ(giant.Pixel(x, 3), x % 2 == 0) << x;  // row 3 is the lower row of a pair
    EXPECT_EQ(giant.Pixel(x, 9), 0) << x;           // below the wide cell: untouched
  }
}

TEST(FontMode, PenMovesAndLimits) {
  struct Case {
    std::string keys;
    int x, y;
  };
  const std::vector<Case> cases = {
      {"n r End", 624, 0},
      {"n w Ctrl-End", 608, 463},
      {"n c End PgDn", 576, 447},
      {"n e Right*3 Down Left", 32, 24},
      {"n r Backspace", 0, 0},
      {"n r \"ab\" Backspace", 8, 0},
      {"n b \"ab\" Space", 48, 0},
      {"n r Right*5 Ctrl-F12 Down \"ab\" Enter", 40, 16},
      {"n r Tab Right", 8, 0},
      {"y r Right*3 Up", 21, 0},
      {"y r Tab Right*3 \"ab\"", 3, 0},
      {"y b Ctrl-End Home", 0, 455},
      {"n r Ctrl-E F4 Code-3", 0, 0},
  };
  for (const Case& c : cases) {
    const auto run = RunHeadless(std::string(TO_SKETCH) + "F7 " + c.keys + "\n");
    EXPECT_TRUE(ShowsPosition(run, c.x, c.y)) << c.keys << ": " << run.StatusLine();
  }
}

// Left at the left edge, by cells or by direct steps of 7 or 1: the pen stays at x 0, and the
// next character lands there whole.
TEST(FontMode, LeftAtTheLeftEdgeStopsAtZero) {
  struct Case {
    const char* keys;
    int y;
  };
  for (const Case& c :
       {Case{"n r Down Left", 8}, Case{"n r Down Right Left*2", 8},
        Case{"y r Down Right Left*2", 7}, Case{"y r Tab Down*3 Right*3 Left*5", 3}}) {
    const auto run = RunHeadless(std::string(TO_SKETCH) + "F7 " + c.keys + " \"a\" Esc\n");
    std::vector<std::uint8_t> expected(37760, 0);
    PutChar(expected, 'a', 0, c.y);
    EXPECT_EQ(Drawing(run), expected) << c.keys;
  }
}

TEST(FontMode, SpeedFieldAndBanner) {
  const auto direct = RunHeadless(std::string(TO_SKETCH) + "F7 y r Tab\n");
  EXPECT_NE(direct.StatusLine().find(" FONT DirectPos  S=TAB   ColRem=Ctrl-F12"),
            std::string::npos);
  EXPECT_NE(direct.StatusLine().find("Insert   S= 1"), std::string::npos) << direct.StatusLine();
  const auto words = RunHeadless(std::string(TO_SKETCH) + "F7 n c Tab\n");
  EXPECT_NE(words.StatusLine().find(" FONT WordProcessor  ColRem=Ctrl-F12"), std::string::npos);
  EXPECT_NE(words.StatusLine().find("Insert   S=32"), std::string::npos) << words.StatusLine();
}

TEST(FontMode, EscAtThePromptsDrawsNothing) {
  const std::string drawn = "Insert Right*4 Down*3 F12 ";
  const auto before = RunHeadless(std::string(TO_SKETCH) + drawn + "Ctrl-Home");
  for (const std::string keys : {"F7 Esc", "F7 x y Esc", "F7 n r Esc"}) {
    const auto run = RunHeadless(std::string(TO_SKETCH) + drawn + keys + "\n");
    EXPECT_EQ(run.screen, before.screen) << keys;
  }
}

TEST(FontMode, BackspaceClearsThePreviousCellAndLeavesNoCursorBehind) {
  const auto run = RunHeadless(std::string(TO_SKETCH) + "F7 n b \"ab\" Backspace Esc\n");
  std::vector<std::uint8_t> expected(37760, 0);
  for (int r = 0; r < 8; ++r)  // "a" in style B: every font pixel a 2x2 square
    for (int b = 0; b < 8; ++b)
      if ((SCREEN_FONT_8X8[static_cast<unsigned char>('a')][r] >> (7 - b)) & 1)
        for (int d = 0; d < 4; ++d) SetBit(expected, 2 * b + d % 2, 2 * r + d / 2);
  EXPECT_EQ(Drawing(run), expected);
}
