// Ctrl-F7 end to end: fonts from a scratch drive D, typed text, the pen's moves and the wrap.
#include <gtest/gtest.h>

#include "fonts/gly_fixture.h"

namespace {

constexpr const char* TO_SKETCH_ON_D = "D Space 1\n";

// "A" is a box corner, "~" is 9 wide and 12 high; every other glyph is empty.
std::vector<std::uint8_t> TestFont() {
  return MakeFont({{'A', {10, 12, {P(0, 0), P(4, 0), PEN_UP, P(0, 3), P(4, 3)}}},
                   {'~', {9, 12, {P(0, 0), P(1, 1)}}}});
}

HeadlessRun RunOnD(const std::vector<std::uint8_t>& wire, const std::string& keys) {
  const auto dir = FontDrive(wire);
  return RunHeadless(std::string(TO_SKETCH_ON_D) + keys, {"--drive", "D=" + dir.string()});
}

// The status line read-out "X = nnn    Y = nnn".
std::string Position(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "X = %3d    Y = %3d", x, y);
  return text;
}

bool ShowsPosition(const HeadlessRun& run, int x, int y) {
  return run.StatusLine().find(Position(x, y)) != std::string::npos;
}

// The drawing area with the 8x8 cursor at (x, y) taken off.
std::vector<std::uint8_t> Drawing(const HeadlessRun& run, int x, int y) {
  std::vector<std::uint8_t> s(run.screen.begin(), run.screen.begin() + 37760);
  for (int row = y; row < y + 8 && row < 472; ++row)
    for (int col = x; col < x + 8; ++col) s[row * 80 + col / 8] ^= 0x80 >> (col % 8);
  return s;
}

}  // namespace

TEST(NewFontsMode, TypedGlyphsAdvanceByWidthAndWrapAtTheRightEdge) {
  struct Case {
    std::string keys;
    int x, y;
  };
  // From (0, 0): Right*87 reaches 609, Tab then Right 610. "A" advances 10 + 1; the wrap test
  // is x > 630 - 10 after a glyph and x >= 620 after a space (which is as wide as "A" then).
  const std::vector<Case> cases = {
      {"A", 11, 0},
      {"A B B", 13, 0},  // an empty record (m = 0, width 0) draws nothing and advances by 1
      {"Right*87 A", 620, 0},
      {"Right*87 Tab Right A", 0, 13},
      {"Right*87 A Backspace Space", 0, 13},
      {"A A Backspace", 11, 0},
      {"Backspace", 0, 0},
      {"Space", 10, 0},  // the first space is as wide as "~"
      {"Enter", 0, 13},
      {"PgDn Enter", 0, 464},
      {"Right*3 Ctrl-F12 PgDn Up Enter", 21, 464},
      {"Ctrl-End Right Down", 631, 464},
      {"Ctrl-End Tab Left Up", 630, 463},
  };
  for (const Case& c : cases) {
    const auto run = RunOnD(TestFont(), "Ctrl-F7 A 0 0 Ctrl-Home " + c.keys + "\n");
    EXPECT_TRUE(ShowsPosition(run, c.x, c.y)) << c.keys << ": " << run.StatusLine();
  }
}

TEST(NewFontsMode, ScaledGlyphsLandAtThePen) {
  // xScale 3 (digit 2), yScale 2 (digit 1): "A" at (14, 2) draws (14..26, 2) and (14..26, 8).
  const auto run = RunOnD(TestFont(), "Ctrl-F7 A 2 1 Ctrl-Home Right Tab Right*7 Down*2 A Esc\n");
  std::vector<std::uint8_t> expected(37760, 0);
  for (int x = 14; x <= 26; ++x) SetBit(expected, x, 2), SetBit(expected, x, 8);
  EXPECT_EQ(Drawing(run, 320, 239), expected);
  const auto spaced = RunOnD(TestFont(), "Ctrl-F7 A 2 0 Ctrl-Home Space\n");
  EXPECT_TRUE(ShowsPosition(spaced, 28, 0)) << spaced.StatusLine();
}

TEST(NewFontsMode, SpaceAndBackspaceClearTheirBlocks) {
  // "A" at 10 x 10 draws lines at y 0 and 30, x 0..40; the next run clears with the "~" width.
  const std::string fill = "Ctrl-F7 A 9 9 Ctrl-Home A Esc ";
  const auto run = RunOnD(TestFont(), fill + "Ctrl-F7 A 0 0 Ctrl-Home Right*2 Space Esc\n");
  // The pen at 14 clears x 14..23 (the "~" width 9), y 0..12.
  for (int x = 0; x <= 40; ++x) EXPECT_EQ(run.Pixel(x, 0), x >= 14 && x <= 23 ? 0 : 1) << x;
  EXPECT_EQ(run.Pixel(20, 30), 1);
  const auto back = RunOnD(TestFont(), fill + "Ctrl-F7 A 0 0 Ctrl-Home Right*4 Backspace Esc\n");
  // The pen at 28 clears x 18..28: one column wider than a space.
  for (int x = 0; x <= 40; ++x) EXPECT_EQ(back.Pixel(x, 0), x >= 18 && x <= 28 ? 0 : 1) << x;
}

TEST(NewFontsMode, ColumnRememberIsKeptAcrossRuns) {
  const auto run = RunOnD(TestFont(),
                          "Ctrl-F7 A 0 0 Ctrl-Home Right*14 Tab Right*2 Ctrl-F12 Esc "
                          "Ctrl-F7 A 0 0 Ctrl-Home Enter\n");
  EXPECT_TRUE(ShowsPosition(run, 100, 13)) << run.StatusLine();
  const auto wrapped = RunOnD(TestFont(),
                              "Ctrl-F7 A 0 0 Ctrl-Home Right*14 Tab Right*2 Ctrl-F12 Esc "
                              "Ctrl-F7 A 0 0 End Left*2 A\n");
  EXPECT_TRUE(ShowsPosition(wrapped, 100, 239 + 13)) << wrapped.StatusLine();
}

TEST(NewFontsMode, EscAtEachPromptLeavesTheDrawingUnchanged) {
  const std::string drawn = "Insert Right*4 Down*3 F12 ";
  const auto before = RunOnD(TestFont(), drawn);
  for (const std::string keys :
       {"Ctrl-F7 Esc", "Ctrl-F7 A Esc", "Ctrl-F7 b 3 Esc", "Ctrl-F7 A 0 0 A Esc"}) {
    const auto run = RunOnD(TestFont(), drawn + keys + "\n");
    if (keys.find("A 0 0") != std::string::npos) {
      EXPECT_NE(run.screen, before.screen) << keys;  // the typed glyph is there
      continue;
    }
    EXPECT_EQ(run.screen, before.screen) << keys;
    EXPECT_TRUE(ShowsPosition(run, 352, 263)) << keys << ": " << run.StatusLine();
  }
}

TEST(NewFontsMode, MissingBoldFontIsReportedAndNotCreated) {
  const auto run = RunOnD(TestFont(), "Ctrl-F7 B\n");
  EXPECT_NE(run.StatusLine().find("** DOES NOT EXIST .. Press any key to re-select **"),
            std::string::npos)
      << run.StatusLine();
  const auto after = RunOnD(TestFont(), "Ctrl-F7 B Space\n");
  EXPECT_NE(after.StatusLine().find("SKETCH MODE"), std::string::npos);
  EXPECT_FALSE(after.Exists("SV3/BOLD.GLY"));
}

TEST(NewFontsMode, DamagedFontFilesAreRefusedAndTheDrawingKept) {
  std::vector<std::uint8_t> claims(30000, 0);  // two records that claim 30,000 points
  claims[0] = 28000 & 0xFF, claims[1] = 28000 >> 8;
  claims[4 + 2 * 14000] = 32000 & 0xFF, claims[5 + 2 * 14000] = 32000 >> 8;
  const std::vector<std::vector<std::uint8_t>> files = {
      {}, {1}, std::vector<std::uint8_t>(40000, 0x41), claims};
  const std::string drawn = "Insert Right*4 F12 ";
  for (const auto& file : files) {
    const auto refused = RunOnD(file, drawn + "Ctrl-F7 A 4 4\n");
    EXPECT_NE(refused.StatusLine().find(" BAD FONT FILE ..press any key"), std::string::npos)
        << file.size() << ": " << refused.StatusLine();
    const auto after = RunOnD(file, drawn + "Ctrl-F7 A 4 4 Space Right\n");
    EXPECT_NE(after.StatusLine().find("SKETCH MODE"), std::string::npos) << file.size();
    EXPECT_TRUE(ShowsPosition(after, 360, 239)) << file.size() << ": " << after.StatusLine();
    EXPECT_EQ(after.Pixel(320, 239), 1);  // the line drawn before
    EXPECT_EQ(after.Pixel(351, 239), 1);
    EXPECT_FALSE(after.Exists("RESCUE.DRW")) << file.size();
  }
}

TEST(NewFontsMode, ShippedFontsDrawText) {
  for (const char* font : {"A", "B"}) {
    const auto run = RunHeadless(std::string(TO_SKETCH) + "Ctrl-F7 " + font +
                                 " 0 0 Ctrl-Home \"Sorvane\" Esc\n");
    int set = 0, right = 0;
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 200; ++x)
        if (run.Pixel(x, y) == 1) ++set, right = std::max(right, x);
    EXPECT_GT(set, 100) << font;
    EXPECT_GT(right, 50) << font;
    EXPECT_LT(right, 90) << font;
  }
}
