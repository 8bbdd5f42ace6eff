// The virtual 9-pin printer: where each command leaves the head and the paper, which dots a
// stream lays, the adjacent-dot rule of the high-speed modes, the right end of the line, sheets,
// and streams that are cut short, unknown or random.
#include "printer/escp_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "machine/text.h"
#include "support/dump_keys.h"

namespace {

constexpr std::uint8_t ESC = 27;

EscpPrint Print(const Bytes& stream, const PaperSize& paper = PAPER_LETTER) {
  return InterpretEscp(stream, paper);
}

// The strikes of a sheet as (head position, paper position), sorted; x from the line start.
std::vector<std::pair<int, int>> Dots(const PaperSheet& sheet) {
  std::vector<std::pair<int, int>> dots;
  for (const DotStrike& s : sheet.strikes) dots.push_back({s.x - LINE_START, s.y});
  std::sort(dots.begin(), dots.end());
  return dots;
}

Bytes BitImage(int mode, const Bytes& columns) {
  const auto n = columns.size();
  return Cat({{ESC, '*', static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(n & 255),
               static_cast<std::uint8_t>(n >> 8)},
              columns});
}

TEST(EscpInterpreter, EachCommandMovesTheHeadAndThePaperByItsAmount) {
  const Bytes ten(10, 0);
  const struct {
    const char* what;
    Bytes stream;
    int headX;
    long long paperY;
  } cases[] = {
      {"nothing", {}, 0, 0},
      {"LF at the start: 1/6 inch", {10}, 0, 36},
      {"ESC 0: 1/8 inch", {ESC, '0', 10}, 0, 27},
      {"ESC 1: 7/72 inch", {ESC, '1', 10, 10}, 0, 42},
      {"ESC 2 after ESC 0", {ESC, '0', ESC, '2', 10}, 0, 36},
      {"ESC 3 n: n/216 inch", {ESC, '3', 50, 10}, 0, 50},
      {"ESC A n: n/72 inch", {ESC, 'A', 10, 10}, 0, 30},
      {"ESC 3 0: a line feed that does not move", {ESC, '3', 0, 10}, 0, 0},
      {"ESC J n feeds at once and keeps the head", {'A', ESC, 'J', 100}, 72, 100},
      {"a character cell is 1/10 inch", {'A', 'B', ' '}, 216, 0},
      {"CR: the head back, the paper stays", {'A', 'B', 13}, 0, 0},
      {"LF: the head back too", {'A', 10}, 0, 36},
      {"ESC @: spacing 1/6, head back", {ESC, '3', 5, 'A', ESC, '@', 10}, 0, 36},
      {"FF: the top of the next sheet", {ESC, 'J', 100, 'A', 12}, 0, 2376},
      {"FF on the top of a sheet: one sheet on", {12, 12}, 0, 2 * 2376},
      {"ESC * 0: 60 columns an inch", BitImage(0, ten), 120, 0},
      {"ESC * 1: 120", BitImage(1, ten), 60, 0},
      {"ESC * 2: 120", BitImage(2, ten), 60, 0},
      {"ESC * 3: 240", BitImage(3, ten), 30, 0},
      {"ESC * 4: 80", BitImage(4, ten), 90, 0},
      {"ESC * 5: 72", BitImage(5, ten), 100, 0},
      {"ESC * 6: 90", BitImage(6, ten), 80, 0},
      {"ESC K: mode 0", {ESC, 'K', 4, 0, 0, 0, 0, 0}, 48, 0},
      {"ESC L: mode 1", {ESC, 'L', 4, 0, 0, 0, 0, 0}, 24, 0},
      {"ESC Y: mode 2", {ESC, 'Y', 4, 0, 0, 0, 0, 0}, 24, 0},
      {"ESC Z: mode 3", {ESC, 'Z', 4, 0, 0, 0, 0, 0}, 12, 0},
      {"ESC ? K 4 makes ESC K mode 4", {ESC, '?', 'K', 4, ESC, 'K', 2, 0, 0, 0}, 18, 0},
      {"ESC @ undoes ESC ?", {ESC, '?', 'K', 4, ESC, '@', ESC, 'K', 2, 0, 0, 0}, 24, 0},
      {"nL nH: 256 + 4 columns", BitImage(3, Bytes(260, 0)), 780, 0},
      {"the head stops at the end of the line", BitImage(0, Bytes(600, 0)), LINE_WIDTH, 0},
  };
  for (const auto& c : cases) {
    const EscpPrint p = Print(c.stream);
    EXPECT_EQ(p.report.headX, c.headX) << c.what;
    EXPECT_EQ(p.report.paperY, c.paperY) << c.what;
    EXPECT_FALSE(p.report.cutShort) << c.what;
    EXPECT_EQ(p.report.skippedCommands + p.report.unknownCommands, 0) << c.what;
  }
}

TEST(EscpInterpreter, ABitImageLineLaysTheDotsOfItsBytesAtThePitchOfItsMode) {
  // Bit 7 is the top pin; pins are 3/216 inch apart; columns 6/720 inch apart in mode 1.
  const EscpPrint p = Print(Cat({{10}, BitImage(1, {0x80, 0x01, 0x00, 0xFF})}));
  ASSERT_EQ(p.sheets.size(), 1u);
  std::vector<std::pair<int, int>> expected = {{0, 36}, {6, 36 + 21}};
  for (int pin = 0; pin < 8; ++pin) expected.push_back({18, 36 + 3 * pin});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Dots(p.sheets[0]), expected);

  // A 9-pin print line of mode 4 after two characters starts where the text stopped.
  const EscpPrint after = Print(Cat({{'.', '.'}, BitImage(4, {0x00, 0x10})}));
  std::set<std::pair<int, int>> dots;
  for (const auto& d : Dots(after.sheets[0])) dots.insert(d);
  EXPECT_TRUE(dots.count({144 + 9, 3 * 3})) << "second column, pin 4";
}

TEST(EscpInterpreter, TextIsTheScreenFontOneRowPerPin) {
  const EscpPrint p = Print({' ', 'A'});
  std::vector<std::pair<int, int>> expected;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if ((SCREEN_FONT_8X8[static_cast<unsigned char>('A')][row] >> (7 - column)) & 1)
        expected.push_back({72 + 9 * column, 3 * row});
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(p.sheets.size(), 1u);
  EXPECT_EQ(Dots(p.sheets[0]), expected);
}

TEST(EscpInterpreter, HighSpeedModesDropADotRightAfterADotOfThePin) {
  const Bytes run = {0x80, 0x80, 0x80, 0x80, 0x80};
  const struct {
    const char* what;
    Bytes stream;
    int pitch;
    std::vector<int> columns;  // where the top pin fired
    int dropped;
  } cases[] = {
      {"mode 3: every other column of a run", BitImage(3, run), 3, {0, 2, 4}, 2},
      {"mode 2 the same", BitImage(2, run), 6, {0, 2, 4}, 2},
      {"ESC Z is mode 3", Cat({{ESC, 'Z', 5, 0}, run}), 3, {0, 2, 4}, 2},
      {"ESC Y is mode 2", Cat({{ESC, 'Y', 5, 0}, run}), 6, {0, 2, 4}, 2},
      {"mode 1 fires in every column", BitImage(1, run), 6, {0, 1, 2, 3, 4}, 0},
      {"ESC L the same", Cat({{ESC, 'L', 5, 0}, run}), 6, {0, 1, 2, 3, 4}, 0},
      {"a blank column lets the pin fire again", BitImage(3, {0x80, 0, 0x80}), 3, {0, 2}, 0},
      {"each command starts afresh", Cat({BitImage(3, {0x80}), BitImage(3, {0x80})}), 3, {0, 1}, 0},
      // Style 6 of the dump: each pixel column three times.
      {"three copies of two pixels", BitImage(3, Bytes(6, 0x80)), 3, {0, 2, 4}, 3},
  };
  for (const auto& c : cases) {
    const EscpPrint p = Print(c.stream);
    std::vector<std::pair<int, int>> expected;
    for (const int column : c.columns) expected.push_back({c.pitch * column, 0});
    ASSERT_EQ(p.sheets.size(), 1u) << c.what;
    EXPECT_EQ(Dots(p.sheets[0]), expected) << c.what;
    EXPECT_EQ(p.report.droppedDots, c.dropped) << c.what;
  }
  // Pins are independent: the second pin fires beside the first pin's dot.
  const EscpPrint p = Print(BitImage(3, {0x80, 0x40, 0x80}));
  EXPECT_EQ(Dots(p.sheets[0]), (std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {6, 0}}));
}

TEST(EscpInterpreter, DotsPastTheRightEndOfTheLineAreCutOffNeverWrapped) {
  // 500 columns of 1/60 inch: 480 fit on the 8-inch line.
  const EscpPrint p = Print(BitImage(0, Bytes(500, 0x81)));
  ASSERT_EQ(p.sheets.size(), 1u);
  const auto dots = Dots(p.sheets[0]);
  EXPECT_EQ(dots.size(), 2u * 480);
  EXPECT_EQ(dots.back().first, LINE_WIDTH - 12);
  for (const auto& d : dots) EXPECT_TRUE(d.second == 0 || d.second == 21);
  EXPECT_EQ(p.report.cutOffDots, 2 * 20);
  // Text too: the 80th character fits, the 81st is cut off whole.
  const EscpPrint text = Print(Bytes(81, 'H'));
  std::size_t perGlyph = 0;
  for (int row = 0; row < 8; ++row)
    perGlyph += __builtin_popcount(SCREEN_FONT_8X8[static_cast<unsigned char>('H')][row]);
  EXPECT_EQ(text.sheets[0].strikes.size(), 80 * perGlyph);
  EXPECT_EQ(text.report.cutOffDots, static_cast<long long>(perGlyph));
  EXPECT_NE(DescribeEscpReport(text.report).find("past the right edge cut off"), std::string::npos);
}

TEST(EscpInterpreter, SheetsEndAtFormFeedAndAtThePaperLength) {
  // A sheet of Letter is 11 inches: 66 lines of 1/6 inch.
  const EscpPrint sixtyFive = Print(Cat({Bytes(65, 10), {'.'}}));
  ASSERT_EQ(sixtyFive.sheets.size(), 1u);
  const EscpPrint sixtySix = Print(Cat({Bytes(66, 10), {'.'}}));
  ASSERT_EQ(sixtySix.sheets.size(), 2u);
  EXPECT_TRUE(sixtySix.sheets[0].strikes.empty());
  EXPECT_EQ(Dots(sixtySix.sheets[1]), Dots(Print({'.'}).sheets[0])) << "at the top of sheet 2";
  // A4 is longer: 69 lines and a character still fit.
  EXPECT_EQ(Print(Cat({Bytes(69, 10), {'.'}}), PAPER_A4).sheets.size(), 1u);
  // A line over the perforation: its lower pins print at the top of the next sheet.
  const EscpPrint seam =
      Print(Cat({Repeat({ESC, 'J', 255}, 9), {ESC, 'J', 75}, BitImage(1, {0xFF})}));
  ASSERT_EQ(seam.sheets.size(), 2u);
  EXPECT_EQ(Dots(seam.sheets[0]), (std::vector<std::pair<int, int>>{{0, 2370}, {0, 2373}}));
  EXPECT_EQ(Dots(seam.sheets[1]),
            (std::vector<std::pair<int, int>>{{0, 0}, {0, 3}, {0, 6}, {0, 9}, {0, 12}, {0, 15}}));
  // FF: the next sheet, and no sheet for paper that nothing was printed on.
  const EscpPrint ff = Print({'A', 12, 12, 'B', 12});
  ASSERT_EQ(ff.sheets.size(), 3u);
  EXPECT_FALSE(ff.sheets[0].strikes.empty());
  EXPECT_TRUE(ff.sheets[1].strikes.empty());
  EXPECT_EQ(Dots(ff.sheets[2]), Dots(Print({'B'}).sheets[0]));
  EXPECT_TRUE(Print({12, 10, 10}).sheets.empty());
}

TEST(EscpInterpreter, OtherCommandsAreSkippedWithTheirArgumentsAndCounted) {
  const Bytes a = {'A'};
  const struct {
    const char* what;
    Bytes stream;
    int skipped, unknown;
  } cases[] = {
      {"ESC E: no argument", Cat({{ESC, 'E'}, a}), 1, 0},
      {"ESC ! n", Cat({{ESC, '!', 'x'}, a}), 1, 0},
      {"ESC $ nL nH", Cat({{ESC, '$', 'x', 'x'}, a}), 1, 0},
      {"ESC : 0 n 0", Cat({{ESC, ':', 0, 'x', 0}, a}), 1, 0},
      {"ESC C n", Cat({{ESC, 'C', 'x'}, a}), 1, 0},
      {"ESC C 0 n", Cat({{ESC, 'C', 0, 'x'}, a}), 1, 0},
      {"ESC D tabs up to NUL", Cat({{ESC, 'D', 'x', 'y', 'z', 0}, a}), 1, 0},
      {"ESC b channel, tabs up to NUL", Cat({{ESC, 'b', 0, 'x', 'y', 0}, a}), 1, 0},
      {"ESC & 0 n m: two user characters", Cat({{ESC, '&', 0, 'x', 'y'}, Bytes(24, 'x'), a}), 1, 0},
      {"ESC ^: 9-pin graphics, two bytes a column", Cat({{ESC, '^', 0, 2, 0}, Bytes(4, 'x'), a}), 1,
       0},
      {"ESC * 39: three bytes a column", Cat({{ESC, '*', 39, 2, 0}, Bytes(6, 'x'), a}), 1, 0},
      {"ESC ( c nL nH: its own length", Cat({{ESC, '(', 'x', 3, 0}, Bytes(3, 'x'), a}), 1, 0},
      {"ESC ? with no such mode", Cat({{ESC, '?', 'K', 9}, a}), 1, 0},
      {"control codes", Cat({{7, 8, 9, 14, 15, 0}, a}), 6, 0},
      {"an ESC byte that names nothing", Cat({{ESC, 0xF0}, a}), 0, 1},
      {"ESC ESC", Cat({{ESC, ESC}, a}), 0, 1},
  };
  const auto justA = Dots(Print(a).sheets[0]);
  for (const auto& c : cases) {
    const EscpPrint p = Print(c.stream);
    EXPECT_EQ(p.report.skippedCommands, c.skipped) << c.what;
    EXPECT_EQ(p.report.unknownCommands, c.unknown) << c.what;
    EXPECT_FALSE(p.report.cutShort) << c.what;
    // Only the A is printed, and at the start of the line: no argument became text.
    ASSERT_EQ(p.sheets.size(), 1u) << c.what;
    EXPECT_EQ(Dots(p.sheets[0]), justA) << c.what;
  }
}

TEST(EscpInterpreter, AStreamCutShortInsideACommandEndsCleanly) {
  const Bytes full = Cat({{'A'}, BitImage(3, {0xFF, 0xFF, 0xFF})});
  for (std::size_t length = 2; length < full.size(); ++length) {
    const Bytes cut(full.begin(), full.begin() + static_cast<long>(length));
    const EscpPrint p = Print(cut);
    EXPECT_TRUE(p.report.cutShort) << length;
    ASSERT_EQ(p.sheets.size(), 1u);
    EXPECT_EQ(Dots(p.sheets[0]), Dots(Print({'A'}).sheets[0])) << length;
  }
  for (const Bytes& cut : {Bytes{ESC}, Bytes{ESC, '3'}, Bytes{ESC, 'D', 1, 2},
                           Bytes{ESC, '&', 0, 1, 1, 0}, Bytes{ESC, '(', 'x', 9, 0, 1}}) {
    const EscpPrint p = Print(cut);
    EXPECT_TRUE(p.report.cutShort);
    EXPECT_TRUE(p.sheets.empty());
  }
  EXPECT_EQ(DescribeEscpReport(Print({ESC, '3'}).report), "the stream ends inside a command");
  EXPECT_EQ(DescribeEscpReport(Print(full).report), "");
}

TEST(EscpInterpreter, RandomStreamsAreReadToTheEndOnThePaper) {
  std::mt19937 random(14);
  for (int round = 0; round < 300; ++round) {
    Bytes stream(1 + random() % 3000);
    for (std::uint8_t& b : stream) {
      const unsigned r = random() % 16;
      b = r == 0   ? ESC
          : r == 1 ? static_cast<std::uint8_t>("*KLYZ3AJ&D(^C@\x0c\n"[random() % 16])
                   : static_cast<std::uint8_t>(random());
    }
    const PaperSize& paper = round % 2 ? PAPER_A4 : PAPER_LETTER;
    const EscpPrint p = Print(stream, paper);
    ASSERT_LE(p.sheets.size(), static_cast<std::size_t>(MAX_SHEETS));
    for (const PaperSheet& sheet : p.sheets)
      for (const DotStrike& s : sheet.strikes) {
        ASSERT_GE(s.x, LINE_START);
        ASSERT_LT(s.x, LINE_START + LINE_WIDTH);
        ASSERT_LT(s.y, paper.length);
      }
  }
}

TEST(EscpInterpreter, SheetsBeyondTheLastAreNotLaid) {
  const EscpPrint p = Print(Cat({Bytes(MAX_SHEETS + 3, 12), {'.'}}));
  EXPECT_EQ(p.sheets.size(), 0u);
  EXPECT_GT(p.report.dotsPastLastSheet, 0);
  EXPECT_NE(DescribeEscpReport(p.report).find("not printed"), std::string::npos);
}

}  // namespace
