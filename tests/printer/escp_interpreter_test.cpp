// The virtual 9-pin printer: where each command leaves the head and the paper, which dots a
// stream lays at each pitch and type style, the line buffer, the adjacent-dot rule of the
// high-speed modes, the right margin, sheets, and streams that are cut short, unknown or random.
#include "printer/escp_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string_view>
#include <utility>

#include "machine/text.h"
#include "printer/printed_dots.h"
#include "support/dump_keys.h"

namespace {

// Interprets a whole stream in one call, on Letter paper unless a test names another size.
EscpPrint Print(const Bytes& stream, const PaperSize& paper = PAPER_LETTER) {
  return InterpretEscp(stream, paper);
}

// Reads only the final head and paper position of each stream, so a wrong amount shows even where
// nothing is printed. Commands that are ignored are tested by a position that stays: after ESC J
// 100, ESC j 101 would pass the top of form, and the paper remains at 100.
TEST(EscpInterpreter, EachCommandMovesTheHeadAndThePaperByItsAmount) {
  // Ten blank columns make the head position ten times the pitch of the mode: 120 in mode 0 is 10
  // columns of 12/720 inch.
  const Bytes ten(10, 0);
  const struct {
    const char* what;
    Bytes stream;
    // In 1/720 inch from the start of the line, so a 10 cpi character is 72 wide and the left
    // margin, when set, is included.
    int headX;
    // In 1/216 inch down the whole roll. It does not start again on a new sheet: a Letter sheet is
    // 11 * 216 = 2376 long, and two form feeds end at 4752.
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
      // Tabs: the power-on stops every 8 columns of 10 cpi; ESC D sets them in columns of the
      // pitch in force, from the left margin; a stop that is passed or past the right margin
      // leaves the head where it is.
      {"HT: the power-on stops", {'A', 9, 9}, 1152, 0},
      {"ESC D n1 n2 NUL, HT", {ESC, 'D', 5, 20, 0, 9}, 360, 0},
      {"ESC D: the second stop", {ESC, 'D', 5, 20, 0, 9, 9}, 1440, 0},
      {"ESC D: no stop further right", {ESC, 'D', 5, 20, 0, 9, 9, 9}, 1440, 0},
      {"ESC D: a stop not right of the last is ignored", {ESC, 'D', 5, 3, 7, 0, 9, 9}, 504, 0},
      {"ESC D at 12 cpi", {ESC, 'M', ESC, 'D', 5, 0, 9}, 300, 0},
      {"ESC D: the stops stay when the pitch changes", {ESC, 'D', 5, 0, ESC, 'M', 9}, 360, 0},
      {"ESC D NUL clears every stop", {ESC, 'D', 0, 9}, 0, 0},
      {"ESC D: stops from the left margin", {ESC, 'l', 10, ESC, 'D', 5, 0, 9}, 1080, 0},
      {"HT: a stop past the right margin", {ESC, 'Q', 5, 'A', 9}, 72, 0},
      {"ESC @ brings the power-on stops back", {ESC, 'D', 0, ESC, '@', 9}, 576, 0},
      // Absolute and relative positions, back space.
      {"ESC $: 1/60 inch", {'A', ESC, '$', 100, 0}, 1200, 0},
      {"ESC $: nH counts 256", {ESC, '$', 0, 1}, 3072, 0},
      {"ESC $: from the left margin", {ESC, 'l', 10, ESC, '$', 10, 0}, 840, 0},
      {"ESC $: to the end of the line", {ESC, '$', 224, 1}, LINE_WIDTH, 0},
      {"ESC $: past the right margin, ignored", {'A', ESC, '$', 225, 1}, 72, 0},
      {"ESC \\: 1/120 inch right", {ESC, '$', 100, 0, ESC, '\\', 10, 0}, 1260, 0},
      {"ESC \\: left, two's complement", {ESC, '$', 100, 0, ESC, '\\', 0xF6, 0xFF}, 1140, 0},
      {"ESC \\: left of the left margin, ignored", {'A', ESC, '\\', 0xF0, 0xFF}, 72, 0},
      {"BS: one character back", {'A', 'B', 8}, 72, 0},
      {"BS at the left margin, ignored", {8}, 0, 0},
      {"BS at 12 cpi", {ESC, 'M', 'A', 'B', 8}, 60, 0},
      {"BS in double width", {ESC, 'W', 1, 'A', 'A', 8}, 144, 0},
      // Margins, in columns of the pitch in force; CR and LF go to the left margin.
      {"ESC l: the head at the start of the line goes along", {ESC, 'l', 10}, 720, 0},
      {"ESC l, CR", {ESC, 'l', 10, 'A', 13}, 720, 0},
      {"ESC l, LF", {ESC, 'l', 10, 'A', 10}, 720, 36},
      {"ESC l, FF", {ESC, 'l', 10, 'A', 12}, 720, 2376},
      {"ESC l at 12 cpi", {ESC, 'M', ESC, 'l', 10}, 600, 0},
      {"ESC l back to 0", {ESC, 'l', 10, ESC, 'l', 0}, 0, 0},
      {"ESC l leaves one column before the right margin", {ESC, 'Q', 10, ESC, 'l', 9}, 648, 0},
      {"ESC l at the right margin, ignored", {ESC, 'Q', 10, ESC, 'l', 10, 13}, 0, 0},
      {"ESC Q: a character past it starts the next line", {ESC, 'Q', 2, 'A', 'B', 'C'}, 72, 36},
      {"ESC Q past the 8-inch line, ignored", {ESC, 'Q', 10, ESC, 'Q', 81, ESC, '$', 100, 0}, 0, 0},
      {"ESC Q of 137 columns condensed", Cat({{15, ESC, 'Q', 137}, BitImage(0, Bytes(480, 0))}),
       5754, 0},
      {"ESC Q: the head stops at it", Cat({{ESC, 'Q', 1}, BitImage(0, ten)}), 72, 0},
      {"ESC @: the margins go", {ESC, 'l', 10, ESC, '@', 13}, 0, 0},
      // Vertical tabs: ESC B in lines of the spacing in force, from the top of form; VT goes to
      // the next one, to the next page when none is left, and is a line feed when none is set.
      {"VT with no stop: a line feed", {'A', 11}, 0, 36},
      {"ESC B n1 n2 NUL, VT", {'A', ESC, 'B', 2, 5, 0, 11}, 0, 72},
      {"ESC B: the second stop", {ESC, 'B', 2, 5, 0, 11, 11}, 0, 180},
      {"ESC B: none left, the next page", {ESC, 'B', 2, 5, 0, 11, 11, 11}, 0, 2376},
      {"ESC B in the spacing in force", {ESC, '3', 10, ESC, 'B', 2, 0, ESC, '2', 11}, 0, 20},
      {"ESC B NUL clears", {ESC, 'B', 2, 0, ESC, 'B', 0, 11}, 0, 36},
      {"ESC B: from the top of form", {ESC, 'J', 100, ESC, 'C', 0, 2, ESC, 'B', 2, 0, 11}, 0, 172},
      // Paper: forward and back, page length, skip over the perforation.
      {"ESC J: n/216 inch", {ESC, 'J', 100}, 0, 100},
      {"ESC j: n/216 inch back", {ESC, 'J', 100, 'A', ESC, 'j', 40}, 72, 60},
      {"ESC j above the top of form, ignored", {ESC, 'J', 100, ESC, 'j', 101}, 0, 100},
      {"ESC j above the top of the page, ignored",
       {ESC, 'J', 100, ESC, 'C', 0, 1, ESC, 'J', 10, ESC, 'j', 20},
       0,
       110},
      {"ESC j above the top of the sheet, ignored",
       Cat({{ESC, 'C', 0, 22}, Repeat({ESC, 'J', 255}, 9), {ESC, 'J', 85, ESC, 'j', 10}}), 0, 2380},
      {"ESC C n: n lines", {ESC, 'C', 10, 12}, 0, 360},
      {"ESC C n in the spacing in force", {ESC, '3', 20, ESC, 'C', 10, 12}, 0, 200},
      {"ESC C NUL n: n inches", {ESC, 'C', 0, 2, 12}, 0, 432},
      {"ESC C: the page starts at the current line", {ESC, 'J', 100, ESC, 'C', 0, 1, 12}, 0, 316},
      {"ESC C: the page after", {ESC, 'J', 100, ESC, 'C', 0, 1, 12, 12}, 0, 532},
      {"ESC C 127 lines of 1/6 inch", {ESC, 'C', 127, 12}, 0, 4572},
      {"ESC C 128 lines, ignored", {ESC, 'C', 128, 12}, 0, 2376},
      {"ESC C 23 inches, ignored", {ESC, 'C', 0, 23, 12}, 0, 2376},
      {"ESC C 0 inches, ignored", {ESC, 'C', 0, 0, 12}, 0, 2376},
      {"ESC @: the page length of the paper, the top of form kept",
       {ESC, 'J', 100, ESC, 'C', 0, 1, ESC, '@', 12},
       0,
       2476},
      {"ESC N n: n lines skipped at the perforation",
       Cat({{ESC, 'C', 10, ESC, 'N', 2}, Bytes(8, 10)}), 0, 360},
      {"ESC N: the last line before the skip", Cat({{ESC, 'C', 10, ESC, 'N', 2}, Bytes(7, 10)}), 0,
       252},
      {"ESC N: ESC J into the skip",
       {ESC, 'C', 10, ESC, 'N', 2, ESC, 'J', 250, ESC, 'J', 40},
       0,
       360},
      {"ESC O: no skip", Cat({{ESC, 'C', 10, ESC, 'N', 2, ESC, 'O'}, Bytes(8, 10)}), 0, 288},
      {"ESC C cancels the skip", Cat({{ESC, 'N', 2, ESC, 'C', 10}, Bytes(8, 10)}), 0, 288},
      {"ESC N of the whole page, ignored", Cat({{ESC, 'C', 10, ESC, 'N', 10}, Bytes(9, 10)}), 0,
       324},
      // Pitch and width of a character.
      {"ESC M: 12 cpi", {ESC, 'M', 'A'}, 60, 0},
      {"ESC g: 15 cpi", {ESC, 'g', 'A'}, 48, 0},
      {"ESC P: 10 cpi again", {ESC, 'M', ESC, 'P', 'A'}, 72, 0},
      {"SI: condensed, 17.14 cpi", {15, 'A'}, 42, 0},
      {"ESC SI", {ESC, 15, 'A'}, 42, 0},
      {"SI at 12 cpi: 20 cpi", {ESC, 'M', 15, 'A'}, 36, 0},
      {"SI at 15 cpi: no change", {ESC, 'g', 15, 'A'}, 48, 0},
      {"SI while emphasised: no change", {ESC, 'E', 15, 'A'}, 72, 0},
      {"DC2 cancels condensed", {15, 18, 'A'}, 72, 0},
      {"SO: double width", {14, 'A'}, 144, 0},
      {"ESC SO", {ESC, 14, 'A'}, 144, 0},
      {"SO lasts over CR", {14, 'A', 13, 'A'}, 144, 0},
      {"SO ends with the line", {14, 'A', 10, 'A'}, 72, 36},
      {"DC4 cancels SO", {14, 20, 'A'}, 72, 0},
      {"ESC W 1: double width", {ESC, 'W', 1, 'A'}, 144, 0},
      {"ESC W '1'", {ESC, 'W', '1', 'A'}, 144, 0},
      {"ESC W 1 lasts over the line", {ESC, 'W', 1, 'A', 10, 'A'}, 144, 36},
      {"DC4 leaves ESC W", {ESC, 'W', 1, 20, 'A'}, 144, 0},
      {"ESC W 0", {ESC, 'W', 1, ESC, 'W', 0, 'A'}, 72, 0},
      {"condensed double width", {15, 14, 'A'}, 84, 0},
      {"ESC ! 1: 12 cpi", {ESC, '!', 1, 'A'}, 60, 0},
      {"ESC ! 4: condensed", {ESC, '!', 4, 'A'}, 42, 0},
      {"ESC ! 32: double width", {ESC, '!', 32, 'A'}, 144, 0},
      {"ESC ! 37: condensed 12 cpi, double width", {ESC, '!', 37, 'A'}, 72, 0},
      {"ESC ! 0 after ESC g: 10 cpi", {ESC, 'g', ESC, '!', 0, 'A'}, 72, 0},
      {"ESC @: 10 cpi again", {ESC, 'M', 15, 14, ESC, '@', 'A'}, 72, 0},
      // Type styles leave the width alone; the commands that lay nothing are taken.
      {"ESC E, ESC F", {ESC, 'E', 'A', ESC, 'F', 'A'}, 144, 0},
      {"ESC G, ESC H", {ESC, 'G', 'A', ESC, 'H', 'A'}, 144, 0},
      {"ESC - 1, ESC - 0", {ESC, '-', 1, 'A', ESC, '-', 0, 'A'}, 144, 0},
      {"ESC x 1: NLQ", {ESC, 'x', 1, 'A'}, 72, 0},
      {"ESC U 1, ESC s 1", {'A', ESC, 'U', 1, ESC, 's', 1, 'A'}, 144, 0},
      {"ESC 6, 7, 8, 9, <", {'A', ESC, '6', ESC, '7', ESC, '8', ESC, '9', ESC, '<', 'A'}, 144, 0},
      {"BEL, DC1, DC3, DEL", {'A', 7, 17, 19, 127, 'A'}, 144, 0},
      {"CAN: the line is dropped, the head at the left margin",
       {ESC, 'l', 2, 'A', 'A', 24},
       144,
       0},
  };
  for (const auto& c : cases) {
    const EscpPrint p = Print(c.stream);
    EXPECT_EQ(p.report.headX, c.headX) << c.what;
    EXPECT_EQ(p.report.paperY, c.paperY) << c.what;
    // A row with too few argument bytes could still end at the right position; this makes it fail.
    EXPECT_FALSE(p.report.cutShort) << c.what;
    // Ignored for its value is not the same as skipped: even the rows whose command has no effect
    // must count as known commands here.
    EXPECT_EQ(p.report.skippedCommands + p.report.unknownCommands, 0) << c.what;
  }
}

TEST(EscpInterpreter, ABitImageLineLaysTheDotsOfItsBytesAtThePitchOfItsMode) {
  // Bit 7 is the top pin; pins are 3/216 inch apart; columns 6/720 inch apart in mode 1.
  const EscpPrint p = Print(Cat({{10}, BitImage(1, {0x80, 0x01, 0x00, 0xFF})}));
  ASSERT_EQ(p.sheets.size(), 1u);
  // The line feed puts the line at 36. 0x80 is the top pin of column 0; 0x01 is the eighth pin of
  // column 1, 7 * 3 = 21 further down.
  DotList expected = {{0, 36}, {6, 36 + 21}};
  // 0x00 lays nothing but still takes its column, so 0xFF is column 3, at 3 * 6 = 18, with all
  // eight pins.
  for (int pin = 0; pin < 8; ++pin) expected.push_back({18, 36 + 3 * pin});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Dots(p.sheets[0]), expected);

  // A 9-pin print line of mode 4 after two characters starts where the text stopped.
  const EscpPrint after = Print(Cat({{'.', '.'}, BitImage(4, {0x00, 0x10})}));
  // The two full stops lay dots of their own, so the test looks for one dot among them instead of
  // comparing the list.
  std::set<std::pair<int, int>> dots;
  for (const auto& d : Dots(after.sheets[0])) dots.insert(d);
  // Two characters end at 144 and the second column of mode 4 is 9 further; 0x10 is the fourth pin
  // from the top, 3 * 3 down.
  EXPECT_TRUE(dots.count({144 + 9, 3 * 3})) << "second column, pin 4";
}

TEST(EscpInterpreter, TextIsTheScreenFontOneRowPerPin) {
  // The space in front shows that a blank character moves the head by a full cell and lays no dot.
  const EscpPrint p = Print({' ', 'A'});
  DotList expected;
  // Bit 7 of a font row is its left column. A cell of 72 has eight columns, hence 9 between them,
  // and the rows are 3 apart like the pins.
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if ((SCREEN_FONT_8X8[static_cast<unsigned char>('A')][row] >> (7 - column)) & 1)
        expected.push_back({72 + 9 * column, 3 * row});
  // The loops go row by row, but Dots lists by x first; comparing vectors counts the order, so the
  // list is sorted to match.
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(p.sheets.size(), 1u);
  EXPECT_EQ(Dots(p.sheets[0]), expected);
}

// The ninth pin under a cell: a dot every column of the font.
DotList UnderlineDots(int x, int y, int column, int cell) {
  DotList dots;
  // The parameter column is the width of eight font columns and cell is the whole stretch
  // underlined. With 72 and 144 that is 16 dots, 9 apart, which serves for two spaces and equally
  // for one in double width.
  for (int k = 0; k * column / 8 < cell; ++k) dots.push_back({x + k * column / 8, y + 24});
  return dots;
}

// Compares whole dot lists, so a style that adds, loses or moves a single dot fails. The rows at
// the end also fix when the buffered line is printed: after CR, ESC J or ESC @ a CAN can no longer
// drop it.
TEST(EscpInterpreter, PitchAndTypeStylesStrikeTheFontAtTheirPlaces) {
  // The plain 10 cpi A at the start of the line, from which the styles are built: emphasised adds
  // a copy 3/720 inch to the right, double-strike one 1/216 inch down, and ESC ! 24, which is 8 +
  // 16, has both and their combination.
  const DotList a = GlyphDots('A', 0, 0, 72);
  const struct {
    const char* what;
    Bytes stream;
    DotList dots;
  } cases[] = {
      {"10 cpi", {'A'}, a},
      {"12 cpi", {ESC, 'M', 'A'}, GlyphDots('A', 0, 0, 60)},
      {"15 cpi", {ESC, 'g', 'A'}, GlyphDots('A', 0, 0, 48)},
      {"condensed", {15, 'A', 'A'}, Joined({GlyphDots('A', 0, 0, 42), GlyphDots('A', 42, 0, 42)})},
      {"double width: each column twice", {14, 'A'}, GlyphDots('A', 0, 0, 72, 2)},
      {"condensed double width", {15, ESC, 'W', 1, 'A'}, GlyphDots('A', 0, 0, 42, 2)},
      {"emphasised: again 1/240 inch across", {ESC, 'E', 'A'}, Joined({a, Shifted(a, 3, 0)})},
      {"double-strike: again 1/216 inch down", {ESC, 'G', 'A'}, Joined({a, Shifted(a, 0, 1)})},
      {"both",
       {ESC, '!', 24, 'A'},
       Joined({a, Shifted(a, 3, 0), Shifted(a, 0, 1), Shifted(a, 3, 1)})},
      {"ESC F, ESC H end them", {ESC, 'E', ESC, 'G', ESC, 'F', ESC, 'H', 'A'}, a},
      {"underline: the ninth pin", {ESC, '-', 1, 'A'}, Joined({a, UnderlineDots(0, 0, 72, 72)})},
      {"underlined spaces", {ESC, '-', '1', ' ', ' '}, UnderlineDots(0, 0, 72, 144)},
      {"underline in double width", {ESC, '-', 1, 14, ' '}, UnderlineDots(0, 0, 72, 144)},
      {"no underline where HT moves",
       {ESC, '-', 1, 9, 'A'},
       Joined({GlyphDots('A', 576, 0, 72), UnderlineDots(576, 0, 72, 72)})},
      {"CAN drops the line", {'A', 24, 'B'}, GlyphDots('B', 0, 0, 72)},
      {"CAN drops graphics too", Cat({BitImage(0, {0xFF}), {24}}), {}},
      {"CAN after CR: the line is printed", {'A', 13, 'B', 24}, a},
      {"CAN after ESC J: the line is printed", {'A', ESC, 'J', 30, 24}, a},
      {"ESC @ prints the line", {'A', ESC, '@', 24}, a},
      {"a line back over itself", {'A', ESC, 'j', 0, 13, 'A'}, Joined({a, a})},
  };
  for (const auto& c : cases) {
    const EscpPrint p = Print(c.stream);
    // When CAN drops everything there is no sheet to index, and an empty list stands in. The
    // expected list goes through Joined here too, so that rows with a single glyph are treated
    // like those built from several.
    EXPECT_EQ(p.sheets.empty() ? DotList{} : Dots(p.sheets[0]), Joined({c.dots})) << c.what;
    EXPECT_EQ(p.report.skippedCommands + p.report.unknownCommands, 0) << c.what;
  }
}

TEST(EscpInterpreter, ALineThatFillsTheBufferIsPrintedAsItFills) {
  // The same 480 columns of 8 dots struck over and over on one line, 200 times; CAN at the end
  // throws away only what the buffer holds since it was last printed.
  const Bytes line = Cat({{ESC, '$', 0, 0}, BitImage(0, Bytes(480, 0xFF))});
  // Each pass goes back with ESC $ 0 rather than CR, because CR would print the buffer every time
  // and leave CAN nothing to drop.
  const EscpPrint p = Print(Cat({Repeat(line, 200), {24}}));
  ASSERT_EQ(p.sheets.size(), 1u);
  // One pass is 480 * 8 = 3840 strikes, and repeats on the same spot are counted. More than half
  // of the 200 passes must already be on paper before CAN, which needs the buffer to print as it
  // fills.
  EXPECT_GT(p.sheets[0].strikes.size(), 480u * 8 * 100);
  // Fewer than all of them: what was still in the buffer when CAN came is lost.
  EXPECT_LT(p.sheets[0].strikes.size(), 480u * 8 * 200);
}

// What counts is whether the pin fired in the column before, not whether its bit was set. In a run
// of five, column 1 is dropped after column 0, and column 2 fires because column 1 did not.
TEST(EscpInterpreter, HighSpeedModesDropADotRightAfterADotOfThePin) {
  // Five columns in a row with the top pin set, the shortest way to see the alternation twice.
  const Bytes run = {0x80, 0x80, 0x80, 0x80, 0x80};
  const struct {
    const char* what;
    Bytes stream;
    // The distance between columns in 1/720 inch, which turns the column numbers below into x.
    int pitch;
    std::vector<int> columns;  // where the top pin fired
    // Dots the rule took away; fired and dropped together make up the dots in the data, 3 + 2 for
    // the run of five.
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
    DotList expected;
    // Only the top pin is used in these rows, so y stays 0.
    for (const int column : c.columns) expected.push_back({c.pitch * column, 0});
    ASSERT_EQ(p.sheets.size(), 1u) << c.what;
    EXPECT_EQ(Dots(p.sheets[0]), expected) << c.what;
    EXPECT_EQ(p.report.droppedDots, c.dropped) << c.what;
  }
  // Pins are independent: the second pin fires beside the first pin's dot.
  const EscpPrint p = Print(BitImage(3, {0x80, 0x40, 0x80}));
  // The middle column fires the second pin, 3 across and 3 down. The top pin fires again at 6, as
  // it rested for one column.
  EXPECT_EQ(Dots(p.sheets[0]), (DotList{{0, 0}, {3, 3}, {6, 0}}));
}

TEST(EscpInterpreter, BitImageDotsPastTheRightMarginAreCutOffTextGoesOnToTheNextLine) {
  // 500 columns of 1/60 inch: 480 fit on the 8-inch line.
  const EscpPrint p = Print(BitImage(0, Bytes(500, 0x81)));
  ASSERT_EQ(p.sheets.size(), 1u);
  const auto dots = Dots(p.sheets[0]);
  // 0x81 sets the top and the eighth pin, two dots in each column that fits.
  EXPECT_EQ(dots.size(), 2u * 480);
  // The list is sorted by x, so its last dot is in the last column printed: column 479 at 479 * 12
  // = 5748, one column short of the 5760 of the line.
  EXPECT_EQ(dots.back().first, LINE_WIDTH - 12);
  for (const auto& d : dots) EXPECT_TRUE(d.second == 0 || d.second == 21);
  // The 20 columns beyond the line are counted by dots, two for each.
  EXPECT_EQ(p.report.cutOffDots, 2 * 20);
  EXPECT_NE(DescribeEscpReport(p.report).find("past the right edge cut off"), std::string::npos);
  // The right margin of ESC Q cuts the same way: 10 columns of 10 cpi are 60 of 1/60 inch.
  const EscpPrint margin = Print(Cat({{ESC, 'Q', 10}, BitImage(0, Bytes(70, 0x80))}));
  // 10 * 72 = 720 units divided by 12 leaves room for 60 columns; the other 10, with one dot each,
  // are counted as cut off.
  EXPECT_EQ(margin.sheets[0].strikes.size(), 60u);
  EXPECT_EQ(margin.report.cutOffDots, 10);
  // Text: the 80th character fits, the 81st is printed at the start of the next line.
  const EscpPrint text = Print(Bytes(81, 'H'));
  const auto line = Dots(Print(Bytes(80, 'H')).sheets[0]);
  // The expected page is put together from two simpler prints: a full line of 80 characters, which
  // ends exactly at 80 * 72 = 5760, and one H a line feed lower.
  auto wrapped = line;
  for (const auto& d : Dots(Print({10, 'H'}).sheets[0])) wrapped.push_back(d);
  std::sort(wrapped.begin(), wrapped.end());
  EXPECT_EQ(Dots(text.sheets[0]), wrapped);
  // A character that does not fit moves on whole, so none of its dots count as cut off.
  EXPECT_EQ(text.report.cutOffDots, 0);
  // Head and paper stand after the one character that was moved: one cell across, one line of 36
  // down.
  EXPECT_EQ(text.report.headX, 72);
  EXPECT_EQ(text.report.paperY, 36);
}

TEST(EscpInterpreter, SheetsEndAtFormFeedAndAtThePaperLength) {
  // A sheet of Letter is 11 inches: 66 lines of 1/6 inch.
  const EscpPrint sixtyFive = Print(Cat({Bytes(65, 10), {'.'}}));
  // 65 * 36 = 2340, and the character's rows reach at most 21 further, still inside 2376.
  ASSERT_EQ(sixtyFive.sheets.size(), 1u);
  const EscpPrint sixtySix = Print(Cat({Bytes(66, 10), {'.'}}));
  // 66 * 36 = 2376 is exactly the length of the sheet, and that position already belongs to the
  // next one.
  ASSERT_EQ(sixtySix.sheets.size(), 2u);
  // A blank sheet before a printed one stays in the list, so that an index is still the sheet's
  // place on the roll.
  EXPECT_TRUE(sixtySix.sheets[0].strikes.empty());
  EXPECT_EQ(Dots(sixtySix.sheets[1]), Dots(Print({'.'}).sheets[0])) << "at the top of sheet 2";
  // A4 is longer: 69 lines and a character still fit.
  EXPECT_EQ(Print(Cat({Bytes(69, 10), {'.'}}), PAPER_A4).sheets.size(), 1u);
  // A line over the perforation: its lower pins print at the top of the next sheet.
  const EscpPrint seam =
      Print(Cat({Repeat({ESC, 'J', 255}, 9), {ESC, 'J', 75}, BitImage(1, {0xFF})}));
  // The feeds add up to 9 * 255 + 75 = 2370, six units above the perforation, and the eight pins
  // reach down to 2391.
  ASSERT_EQ(seam.sheets.size(), 2u);
  EXPECT_EQ(Dots(seam.sheets[0]), (DotList{{0, 2370}, {0, 2373}}));
  // The third pin would be at 2376, which is 0 on the second sheet: y starts again on each sheet,
  // unlike the paper position in the report.
  EXPECT_EQ(Dots(seam.sheets[1]), (DotList{{0, 0}, {0, 3}, {0, 6}, {0, 9}, {0, 12}, {0, 15}}));
  // FF: the next sheet, and no sheet for paper that nothing was printed on.
  const EscpPrint ff = Print({'A', 12, 12, 'B', 12});
  // The second form feed leaves a blank sheet between A and B; the one after B moves the paper but
  // adds no fourth sheet.
  ASSERT_EQ(ff.sheets.size(), 3u);
  EXPECT_FALSE(ff.sheets[0].strikes.empty());
  EXPECT_TRUE(ff.sheets[1].strikes.empty());
  EXPECT_EQ(Dots(ff.sheets[2]), Dots(Print({'B'}).sheets[0]));
  // Feeding alone makes no sheet, however far the paper went.
  EXPECT_TRUE(Print({12, 10, 10}).sheets.empty());
}

// A command that is not carried out must still be read to its exact length. Its arguments are
// mostly printable letters, so reading too few would print one of them and reading too many would
// swallow the A that follows.
TEST(EscpInterpreter, OtherCommandsAreSkippedWithTheirArgumentsAndCounted) {
  const Bytes a = {'A'};
  const struct {
    const char* what;
    Bytes stream;
    // Skipped counts commands whose length is known, unknown those ESC bytes that name no command.
    // Each control code counts by itself, which makes 6 in the row of six.
    int skipped, unknown;
  } cases[] = {
      {"ESC 4: italics, no argument", Cat({{ESC, '4'}, a}), 1, 0},
      {"ESC R n: a national character set", Cat({{ESC, 'R', 'x'}, a}), 1, 0},
      {"ESC SP n: space between characters", Cat({{ESC, ' ', 'x'}, a}), 1, 0},
      {"ESC e m n: fixed tab increment", Cat({{ESC, 'e', 'x', 'x'}, a}), 1, 0},
      {"ESC : 0 n 0", Cat({{ESC, ':', 0, 'x', 0}, a}), 1, 0},
      {"ESC b channel, tabs up to NUL", Cat({{ESC, 'b', 0, 'x', 'y', 0}, a}), 1, 0},
      {"ESC & 0 n m: two user characters", Cat({{ESC, '&', 0, 'x', 'y'}, Bytes(24, 'x'), a}), 1, 0},
      {"ESC ^: 9-pin graphics, two bytes a column", Cat({{ESC, '^', 0, 2, 0}, Bytes(4, 'x'), a}), 1,
       0},
      {"ESC * 39: three bytes a column", Cat({{ESC, '*', 39, 2, 0}, Bytes(6, 'x'), a}), 1, 0},
      {"ESC ( c nL nH: its own length", Cat({{ESC, '(', 'x', 3, 0}, Bytes(3, 'x'), a}), 1, 0},
      {"ESC ? with no such mode", Cat({{ESC, '?', 'K', 9}, a}), 1, 0},
      {"control codes of no command", Cat({{0, 1, 5, 16, 28, 31}, a}), 6, 0},
      {"an ESC byte that names nothing", Cat({{ESC, 0xF0}, a}), 0, 1},
      {"ESC ESC", Cat({{ESC, ESC}, a}), 0, 1},
  };
  // The A printed alone, the page that every row must leave.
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
  // One character, then a command of five bytes (ESC, *, the mode and a two-byte count) and three
  // columns of data.
  const Bytes full = Cat({{'A'}, BitImage(3, {0xFF, 0xFF, 0xFF})});
  // Starts at 2, the A and the bare ESC: a length of 1 would be a complete stream. The last cut
  // lacks only the third column.
  for (std::size_t length = 2; length < full.size(); ++length) {
    const Bytes cut(full.begin(), full.begin() + static_cast<long>(length));
    const EscpPrint p = Print(cut);
    EXPECT_TRUE(p.report.cutShort) << length;
    ASSERT_EQ(p.sheets.size(), 1u);
    // The image is laid whole or not at all: even with two of its three columns present, only the
    // A is on the paper.
    EXPECT_EQ(Dots(p.sheets[0]), Dots(Print({'A'}).sheets[0])) << length;
  }
  // Cuts in commands of other shapes: before the command byte, before a single argument, in a list
  // without its closing NUL, and in data whose length was given by the command itself.
  for (const Bytes& cut : {Bytes{ESC}, Bytes{ESC, '3'}, Bytes{ESC, 'D', 1, 2},
                           Bytes{ESC, '&', 0, 1, 1, 0}, Bytes{ESC, '(', 'x', 9, 0, 1}}) {
    const EscpPrint p = Print(cut);
    EXPECT_TRUE(p.report.cutShort);
    EXPECT_TRUE(p.sheets.empty());
  }
  // The whole text is compared, so the cut must be the only thing reported. A complete stream with
  // nothing to report gives an empty string.
  EXPECT_EQ(DescribeEscpReport(Print({ESC, '3'}).report), "the stream ends inside a command");
  EXPECT_EQ(DescribeEscpReport(Print(full).report), "");
}

TEST(EscpInterpreter, RandomStreamsAreReadToTheEndOnThePaper) {
  // A fixed seed: the generator's sequence is set by the C++ standard, so a round that fails can
  // be run again with the same bytes.
  std::mt19937 random(14);
  for (int round = 0; round < 300; ++round) {
    // From 1 to 3000 bytes; an empty stream is a row of the position test.
    Bytes stream(1 + random() % 3000);
    for (std::uint8_t& b : stream) {
      static constexpr std::string_view COMMANDS = "*KLYZ3AJj&DB(^C@lQN$\\!W\x0c\n\t\x0b\x08\x18";
      // Of 16 draws one gives ESC, one a byte from the list above and the rest are arbitrary.
      // Purely random bytes would seldom form a command, and this way lengths, counts and margins
      // take odd values too.
      const unsigned r = random() % 16;
      b = r == 0   ? ESC
          : r == 1 ? static_cast<std::uint8_t>(COMMANDS[random() % COMMANDS.size()])
                   : static_cast<std::uint8_t>(random());
    }
    const PaperSize& paper = round % 2 ? PAPER_A4 : PAPER_LETTER;
    const EscpPrint p = Print(stream, paper);
    // Form feeds and long page lengths come up often, so the number of sheets needs its limit. The
    // ASSERTs stop at the first failure instead of reporting every strike.
    ASSERT_LE(p.sheets.size(), static_cast<std::size_t>(MAX_SHEETS));
    for (const PaperSheet& sheet : p.sheets)
      for (const DotStrike& s : sheet.strikes) {
        // Strikes hold x with LINE_START included, unlike the head position in the report, so the
        // printable range begins there and ends before the end of the 8-inch line.
        ASSERT_GE(s.x, LINE_START);
        ASSERT_LT(s.x, LINE_START + LINE_WIDTH);
        // Measured from the top of the sheet: a strike at the paper's length or beyond should have
        // gone to the next sheet.
        ASSERT_LT(s.y, paper.length);
      }
  }
}

TEST(EscpInterpreter, SheetsBeyondTheLastAreNotLaid) {
  // The form feeds take the paper three sheets past the last one allowed before anything is
  // printed.
  const EscpPrint p = Print(Cat({Bytes(MAX_SHEETS + 3, 12), {'.'}}));
  // The sheets passed over were blank and the dots were not laid, so no sheet is left to return.
  EXPECT_EQ(p.sheets.size(), 0u);
  // The lost dots are counted, so that the report can tell of output that is missing from the
  // pages.
  EXPECT_GT(p.report.dotsPastLastSheet, 0);
  EXPECT_NE(DescribeEscpReport(p.report).find("not printed"), std::string::npos);
}

}  // namespace
