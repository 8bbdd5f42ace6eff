// Streams built the way the 9-pin printer drivers build them, printed by `sorvane print`: bands
// of graphics reached through tab stops, absolute and relative positions and a left margin, on
// pages of a set length with a skip over the perforation, and text at several pitches among
// graphics. Every dot lands where a stream of the plainest commands puts it, and nothing is
// skipped. Where Ghostscript is installed, the streams of its 9-pin drivers print over its own
// raster of the same page.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <set>

#include "printer/escp_interpreter.h"
#include "printer/printed_dots.h"
#include "printer/sorvane_print.h"
#include "support/headless.h"
#include "support/page_files.h"

namespace fs = std::filesystem;

namespace {

// Blank columns across d units: columns of 1/240 inch (ESC * 3) and 1/90 inch (ESC * 6).
bool BlankColumns(int d, Bytes& out) {
  for (int a = 0; a < 8; ++a) {
    const int rest = d - 3 * a;
    if (rest < 0 || rest % 8 != 0) continue;
    if (a > 0) out = Cat({out, BitImage(3, Bytes(static_cast<std::size_t>(a), 0))});
    if (rest > 0) out = Cat({out, BitImage(6, Bytes(static_cast<std::size_t>(rest / 8), 0))});
    return true;
  }
  return false;
}

// A stream of the plainest commands that strikes these dots, y down the roll: ESC J down to each
// row, CR, blank columns across to each dot and one column of ESC * 5 with the top pin. Every x
// is at least 14 or a sum of 3s and 8s.
Bytes PlainStream(DotList dots) {
  std::sort(dots.begin(), dots.end(), [](const auto& a, const auto& b) {
    return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first);
  });
  Bytes out;
  int y = 0, head = 0;
  for (const auto& [x, dotY] : dots) {
    for (; y < dotY; y += std::min(dotY - y, 255))
      out = Cat({out, {ESC, 'J', static_cast<std::uint8_t>(std::min(dotY - y, 255))}});
    Bytes move;
    if (x < head || !BlankColumns(x - head, move)) {
      move = {13};
      EXPECT_TRUE(BlankColumns(x, move)) << x;
    }
    out = Cat({out, move, BitImage(5, {0x80})});
    head = x + 10;
  }
  return out;
}

// The strikes of every sheet, y down the roll.
DotList RollDots(const EscpPrint& print, const PaperSize& paper) {
  DotList all;
  for (std::size_t i = 0; i < print.sheets.size(); ++i)
    for (const auto& [x, y] : Dots(print.sheets[i]))
      all.push_back({x, y + static_cast<int>(i) * paper.length});
  std::sort(all.begin(), all.end());
  return all;
}

// A band of bit-image columns at head position x and paper position y.
DotList BandDots(int x, int y, int mode, const Bytes& columns) {
  static constexpr int PITCH[] = {12, 6, 6, 3, 9, 10, 8};
  DotList dots;
  for (std::size_t c = 0; c < columns.size(); ++c)
    for (int pin = 0; pin < 8; ++pin)
      if ((columns[c] >> (7 - pin)) & 1)
        dots.push_back({x + PITCH[mode] * static_cast<int>(c), y + 3 * pin});
  return dots;
}

// Random columns; for the high-speed modes no pin fires in two adjacent columns.
Bytes Columns(std::mt19937& random, std::size_t n, bool highSpeed = false) {
  Bytes columns(n);
  for (std::size_t c = 0; c < n; ++c) {
    columns[c] = static_cast<std::uint8_t>(random());
    if (highSpeed && c > 0) columns[c] &= static_cast<std::uint8_t>(~columns[c - 1]);
  }
  return columns;
}

// The stream printed by the program and its dots printed by the plainest stream give the same
// pages, and the program says nothing of either.
void ExpectPagesOfDots(const Bytes& stream, const DotList& expected) {
  const EscpPrint print = InterpretEscp(stream, PAPER_LETTER);
  EXPECT_EQ(DescribeEscpReport(print.report), "");
  EXPECT_EQ(RollDots(print, PAPER_LETTER), expected);
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "DRIVER.PRN", stream);
  WriteFileBytes(dir / "PLAIN.PRN", PlainStream(expected));
  for (const char* name : {"DRIVER", "PLAIN"}) {
    const PrintRun run =
        SorvanePrint(dir, std::string(name) + ".PRN -o " + name + ".png --dpi 360");
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_EQ(run.errors, "") << name;
  }
  const std::size_t sheets = print.sheets.size();
  ASSERT_GT(sheets, 0u);
  for (std::size_t page = 1; page <= sheets + 1; ++page) {
    const std::string suffix = page == 1 ? ".png" : "-" + std::to_string(page) + ".png";
    const Bytes driver = ReadFileBytes(dir / ("DRIVER" + suffix));
    EXPECT_EQ(driver.empty(), page > sheets) << "page " << page;
    EXPECT_TRUE(driver == ReadFileBytes(dir / ("PLAIN" + suffix))) << "page " << page;
  }
}

TEST(DriverStreams, BandsReachedByTabsPositionsAndMarginsLandOnTheirDots) {
  std::mt19937 random(24);
  const Bytes a = Columns(random, 120, true), b = Columns(random, 90), c = Columns(random, 60),
              d = Columns(random, 50), e = Columns(random, 70), f = Columns(random, 40),
              g = Columns(random, 80), h = Columns(random, 45), i = Columns(random, 100, true);
  const Bytes stream = Cat({
      {ESC, '@', ESC, 'P', ESC, 'l', 0, 13, ESC, 'Q', 87},
      // A tab stop at column 34 of 10 cpi: 3.4 inches.
      {ESC, 'J', 200, ESC, 'D', 34, 0, 9},
      BitImage(3, a),
      {13},
      // 150/60 inch.
      {ESC, 'J', 24, ESC, '$', 150, 0},
      BitImage(1, b),
      {13},
      // A left margin of 5 columns; after 60 columns of 1/60 inch, 20/120 inch to the right.
      {ESC, 'l', 5, 13, ESC, 'J', 24, ESC, 'K', 60, 0},
      c,
      {ESC, '\\', 20, 0},
      BitImage(4, d),
      {13},
      // Pages of 3 inches from this line: the form feed goes 3 inches down.
      {ESC, 'C', 0, 3, 12, ESC, 'L', 70, 0},
      e,
      // Skip 2 lines over the perforation: the 16th line feed goes on to the next page.
      {ESC, 'N', 2},
      Bytes(16, 10),
      BitImage(0, f),
      // A vertical tab 3 lines below the top of the page.
      {ESC, 'B', 3, 0, 11},
      BitImage(6, g),
      // 50/216 inch back, then the second of two new tab stops.
      {ESC, 'j', 50, 13, ESC, 'D', 10, 20, 0, 9, 9},
      BitImage(5, h),
      // The next page, and a band over the perforation of the sheet.
      {12, ESC, 'J', 180},
      BitImage(2, i),
      {13, 12, ESC, '@'},
  });
  ExpectPagesOfDots(
      stream,
      Joined({BandDots(2448, 200, 3, a), BandDots(1800, 224, 1, b), BandDots(360, 248, 0, c),
              BandDots(1200, 248, 4, d), BandDots(360, 896, 1, e), BandDots(360, 1544, 0, f),
              BandDots(360, 1652, 6, g), BandDots(1800, 1602, 5, h), BandDots(360, 2372, 2, i)}));
}

TEST(DriverStreams, TextAtSeveralPitchesAmongGraphicsLandsOnItsDots) {
  std::mt19937 random(9);
  const Bytes band = Columns(random, 30), second = Columns(random, 24);
  const Bytes stream = Cat({
      {ESC, '@', ESC, '$', 2, 0, 'A', 'b'},  // 10 cpi from 24/720 inch
      {ESC, 'M', 'A', 'b', ESC, 'g', 'A', 'b'},
      {15, ESC, 'P', 'A', 'b', 18},     // condensed 10 cpi
      {14, 'A', 20},                    // double width
      {ESC, 'E', 'A', ESC, 'F'},        // emphasised
      {ESC, '-', 1, 'b', ESC, '-', 0},  // underlined
      {ESC, 'G', 'A', ESC, 'H'},        // double-strike
      {ESC, '\\', 12, 0},               // 12/120 inch on
      BitImage(1, band),
      {'A', 13, 10},
      {ESC, 'l', 1, ESC, 'M', 'A', 'A'},  // a left margin of 1/10 inch, 12 cpi
      {ESC, 'K', 24, 0},
      second,
      {ESC, '!', 5, 'A', 'b', 13, 10, 'A'},  // condensed 12 cpi, then the next line
  });
  const DotList a10 = GlyphDots('A', 612, 0, 72);
  ExpectPagesOfDots(stream, Joined({GlyphDots('A', 24, 0, 72),
                                    GlyphDots('b', 96, 0, 72),
                                    GlyphDots('A', 168, 0, 60),
                                    GlyphDots('b', 228, 0, 60),
                                    GlyphDots('A', 288, 0, 48),
                                    GlyphDots('b', 336, 0, 48),
                                    GlyphDots('A', 384, 0, 42),
                                    GlyphDots('b', 426, 0, 42),
                                    GlyphDots('A', 468, 0, 72, 2),
                                    a10,
                                    Shifted(a10, 3, 0),
                                    GlyphDots('b', 684, 0, 72),
                                    BandDots(684, 24, 4, Bytes(8, 0x80)),
                                    GlyphDots('A', 756, 0, 72),
                                    Shifted(GlyphDots('A', 756, 0, 72), 0, 1),
                                    BandDots(900, 0, 1, band),
                                    GlyphDots('A', 1080, 0, 72),
                                    GlyphDots('A', 72, 36, 60),
                                    GlyphDots('A', 132, 36, 60),
                                    BandDots(192, 36, 0, second),
                                    GlyphDots('A', 480, 36, 36),
                                    GlyphDots('b', 516, 36, 36),
                                    GlyphDots('A', 72, 72, 36)}));
}

// Ghostscript: a test page of ten concentric circles, two lines and a line of text.
constexpr char TEST_PAGE[] = R"(%!PS
/Helvetica findfont 24 scalefont setfont
2 setlinewidth
1 1 10 { 306 450 3 -1 roll 20 mul 0 360 arc stroke } for
72 150 moveto 540 150 lineto stroke
72 700 moveto 540 200 lineto stroke
100 100 moveto (The quick brown fox, 9 pins) show
showpage
)";
constexpr int RASTER_DPI = 180;
constexpr int CELL = RASTER_DPI / 36;        // a cell is 1/36 inch
constexpr int LINE_OFFSET = LINE_START / 4;  // the line's start, in pixels at 180 dpi

bool RunGhostscript(const fs::path& dir, const std::string& args) {
  const std::string command = "cd '" + dir.string() +
                              "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter " + args +
                              " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

using Cells = std::set<std::pair<int, int>>;

// The cells with ink in a PBM picture of the page at 180 dpi ("P4", comments, width, height).
bool PbmCells(const fs::path& path, Cells& cells) {
  const Bytes pbm = ReadFileBytes(path);
  std::size_t at = 0;
  std::vector<long> fields;
  while (fields.size() < 3 && at < pbm.size()) {
    if (pbm[at] == '#') {
      while (at < pbm.size() && pbm[at] != '\n') ++at;
    } else if (std::isspace(pbm[at])) {
      ++at;
    } else {
      long value = 0;
      for (; at < pbm.size() && std::isalnum(pbm[at]); ++at)
        value = value * 10 + (std::isdigit(pbm[at]) ? pbm[at] - '0' : 0);
      fields.push_back(value);
    }
  }
  if (fields.size() < 3 || pbm[0] != 'P' || pbm[1] != '4') return false;
  const long width = fields[1], height = fields[2], row = (width + 7) / 8;
  const std::size_t start = at + 1;
  if (pbm.size() < start + static_cast<std::size_t>(row * height)) return false;
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x)
      if ((pbm[start + static_cast<std::size_t>(y * row + x / 8)] >> (7 - x % 8)) & 1)
        cells.insert({static_cast<int>(x / CELL), static_cast<int>(y / CELL)});
  return true;
}

// The cells with ink on a printed page at 180 dpi, across from the line's start.
Cells PageCells(const GreyPng& page) {
  Cells cells;
  for (int y = 0; y < page.height; ++y)
    for (int x = LINE_OFFSET; x < page.width; ++x)
      if (page.At(x, y) < 128) cells.insert({(x - LINE_OFFSET) / CELL, y / CELL});
  return cells;
}

// The share of the cells of `of` that have a cell of `in` within one cell.
double ShareNear(const Cells& of, const Cells& in) {
  std::size_t near = 0;
  for (const auto& [x, y] : of) {
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy)
      for (int dx = -1; dx <= 1 && !found; ++dx) found = in.count({x + dx, y + dy}) > 0;
    near += found;
  }
  return of.empty() ? 0 : static_cast<double>(near) / of.size();
}

TEST(DriverStreams, GhostscriptsNinePinDriversPrintOverItsOwnRasterOfThePage) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "gs (ghostscript) is not installed";
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "page.ps", Bytes(TEST_PAGE, TEST_PAGE + sizeof TEST_PAGE - 1));
  ASSERT_TRUE(RunGhostscript(dir, "-sDEVICE=pbmraw -r180 -sOutputFile=page.pbm page.ps"));
  Cells page;
  ASSERT_TRUE(PbmCells(dir / "page.pbm", page));
  ASSERT_GT(page.size(), 5000u);
  // The drivers are told that the paper has no margins: the corner of their raster is then the
  // top of form at the left end of the line.
  const struct {
    const char* device;
    const char* resolution;
  } drivers[] = {{"epson", "60x72"}, {"eps9mid", "120x216"}, {"eps9high", "240x216"}};
  for (const auto& driver : drivers) {
    SCOPED_TRACE(driver.device);
    const std::string name = driver.device;
    ASSERT_TRUE(RunGhostscript(
        dir, "-sDEVICE=" + name + " -r" + driver.resolution + " -sOutputFile=" + name +
                 ".prn -c '<< /.HWMargins [0 0 0 0] /Margins [0 0] >> setpagedevice' -f page.ps"));
    const PrintRun run = SorvanePrint(dir, name + ".prn -o " + name + ".png --dpi 180");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "") << "nothing skipped";
    GreyPng png;
    ASSERT_TRUE(ReadGreyPng(dir / (name + ".png"), png));
    const Cells printed = PageCells(png);
    const double found = ShareNear(page, printed), onInk = ShareNear(printed, page);
    EXPECT_GE(found, 0.95) << "of the page's ink found";
    EXPECT_GE(onInk, 0.95) << "of the print's ink on the page's";
    std::printf("%s %s: %.1f%% of the page's ink found, %.1f%% of the print on the page's ink\n",
                driver.device, driver.resolution, 100 * found, 100 * onInk);
  }
}

}  // namespace
