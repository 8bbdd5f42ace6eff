// F3 on the virtual printer, end to end: dumps of drawings in every style and option come out
// of --printer png: with a dot wherever the drawing has a set pixel and nowhere else; circles
// keep the proportions of the style's densities; pdf: and `sorvane print` of a saved LPT1.PRN
// give the same paper; damaged streams and unwritable files are reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "platform/paper.h"
#include "printer/sorvane_print.h"
#include "support/drawing_scripts.h"
#include "support/dump_keys.h"
#include "support/figure_script.h"
#include "support/headless.h"
#include "support/page_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 632;  // the dump of the whole drawing area: corner (631, 471)
constexpr int BANDS = 59;

struct Style {
  char key;
  int bytesPerPixel;  // of the bit-image line
  int pitch;          // of a byte column, in 1/720 inch
  int passes;
  bool zeroPadded;  // style 5: the column, then two zero bytes
  bool highSpeed;   // mode 3: a pin does not fire in two adjacent columns
};
constexpr Style STYLES[] = {
    {'1', 1, 6, 2, false, false}, {'3', 3, 3, 2, false, true}, {'4', 1, 9, 1, false, false},
    {'5', 3, 3, 3, true, true},   {'6', 3, 3, 3, false, true},
};

// The drawing area that a whole-area dump printed: the screen without the sprite that sketch
// mode shows at the corner.
using Drawing = std::vector<std::vector<bool>>;  // [y][x]
Drawing DrawingOf(const HeadlessRun& run) {
  Drawing d(472, std::vector<bool>(WIDTH));
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < WIDTH; ++x) d[y][x] = run.Pixel(x, y) != (x >= 631 && y >= 471 ? 1 : 0);
  return d;
}

// Where the pins strike for the drawing: band b of rows 8b..8b+7 at b times the band height
// (7/72 inch with option 7, 8/72 with option 8), each pass 1/216 inch lower, pixel column j at
// the style's density. With option 7 a band's top dot is not struck again where the band
// before left its bottom dot (from the second pass on also after a blank band, against the
// last printed band).
std::vector<DotStrike> ExpectedStrikes(const Drawing& d, const Style& s, char option) {
  const int bandHeight = option == '7' ? 21 : 24;
  std::vector<DotStrike> strikes;
  std::vector<bool> lastBottom(WIDTH, false);
  bool overlap = false;
  for (int band = 0; band < BANDS; ++band) {
    std::vector<int> pins(WIDTH, 0);
    bool blank = true;
    for (int j = 0; j < WIDTH; ++j)
      for (int k = 0; k < 8; ++k)
        if (d[8 * band + k][j]) {
          pins[j] |= 0x80 >> k;
          blank = false;
        }
    if (blank) {
      overlap = false;
      continue;
    }
    for (int pass = 0; pass < s.passes; ++pass) {
      std::vector<int> line;
      for (int j = 0; j < WIDTH; ++j) {
        if (overlap && lastBottom[j]) pins[j] &= 0x7F;
        for (int copy = 0; copy < s.bytesPerPixel; ++copy)
          line.push_back(copy > 0 && s.zeroPadded ? 0 : pins[j]);
      }
      bool firedLast[8] = {};
      for (std::size_t c = 0; c < line.size(); ++c)
        for (int pin = 0; pin < 8; ++pin) {
          const bool set = (line[c] >> (7 - pin)) & 1;
          const bool fires = set && !(s.highSpeed && firedLast[pin]);
          firedLast[pin] = fires;
          if (fires)
            strikes.push_back(
                {static_cast<std::uint16_t>(LINE_START + s.pitch * static_cast<int>(c)),
                 static_cast<std::uint16_t>(band * bandHeight + pass + 3 * pin)});
        }
      if (option == '7') overlap = true;
    }
    for (int j = 0; j < WIDTH; ++j) lastBottom[j] = d[8 * band + 7][j];
  }
  return strikes;
}

// The first page of a run's PNG output, or a failure.
GreyPng Page(const HeadlessRun& run, const std::string& name = "out.png") {
  GreyPng png;
  EXPECT_TRUE(ReadGreyPng(run.dir / name, png)) << name << ": " << run.StatusLine();
  return png;
}

HeadlessRun DumpAll(const std::string& drawingKeys, char style, char option, fs::path dir,
                    const std::vector<std::string>& destination = {"--printer", "png:out.png"}) {
  const std::string keys =
      std::string(TO_SKETCH) + drawingKeys + "F3 n " + style + " " + option + " Ctrl-End Enter\n";
  return RunHeadless(keys, destination, dir);
}

// Circle of radius 150 about (320, 239), kept.
std::string CircleKeys() {
  return "F10 D " + PickKeys(320, 239, 170, 239) + PickKeys(170, 239, 470, 239) + "y\n";
}

std::vector<std::uint8_t> WideBlock() {
  std::vector<std::uint8_t> area(AREA_BYTES, 0);
  for (int y = 100; y < 140; ++y)
    for (int b = 0; b < WIDTH / 8; ++b) area[static_cast<std::size_t>(y * 80 + b)] = 0xFF;
  return area;
}

TEST(PaperPrint, EveryStyleAndOptionPutsADotExactlyWhereTheDrawingHasAPixel) {
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "RANDOM.DRW", ScreenDrawing(RandomArea(14)));
  WriteFileBytes(dir / "BLOCK.DRW", ScreenDrawing(WideBlock()));
  const struct {
    const char* name;
    std::string keys;
  } drawings[] = {
      {"circle", CircleKeys()},
      {"random", RetrieveVersion1Keys("RANDOM") + "\n"},
      {"632-wide block", RetrieveVersion1Keys("BLOCK") + "\n"},
  };
  for (const auto& drawing : drawings) {
    for (const Style& style : STYLES) {
      for (const char option : {'7', '8'}) {
        SCOPED_TRACE(std::string(drawing.name) + ", style " + style.key + ", option " + option);
        const HeadlessRun run = DumpAll(drawing.keys, style.key, option, dir);
        ASSERT_EQ(run.status, 0) << run.errors;
        const GreyPng page = Page(run);
        ASSERT_EQ(page.width, 3060);
        ASSERT_EQ(page.height, 3960);
        PaperSheet expected;
        expected.strikes = ExpectedStrikes(DrawingOf(run), style, option);
        ASSERT_GT(expected.strikes.size(), 500u);
        const InkedSheet inked = InkSheet(expected, PAPER_LETTER, DEFAULT_PAPER_DPI);
        std::size_t differ = 0, first = 0;
        for (std::size_t i = 0; i < page.pixels.size(); ++i)
          if (page.pixels[i] != inked.image.grey[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << "first at x " << first % 3060 << " y " << first / 3060;
        EXPECT_FALSE(fs::exists(dir / "out-2.png")) << "one sheet";
      }
    }
  }
}

// The inked extent of a page across and down, in pixels.
void InkExtent(const GreyPng& page, int& width, int& height) {
  int left = page.width, right = -1, top = page.height, bottom = -1;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.At(x, y) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  width = right - left + 1;
  height = bottom - top + 1;
}

TEST(PaperPrint, ACircleKeepsTheProportionsOfTheDensitiesAcrossAndDown) {
  // Style 6 prints 80 pixel columns an inch. Option 7 prints 8 rows every 7/72 inch (82.29 an
  // inch), so the circle comes out wider than high by 82.29 : 80; option 8 prints 72 rows an
  // inch, so it comes out higher than wide by 80 : 72.
  const fs::path dir = ScratchDirectory();
  const struct {
    char option;
    double widthToHeight;
  } cases[] = {{'7', (8.0 / 7 * 72) / 80}, {'8', 72.0 / 80}};
  for (const auto& c : cases) {
    const HeadlessRun run = DumpAll(CircleKeys(), '6', c.option, dir);
    int width = 0, height = 0;
    InkExtent(Page(run), width, height);
    const double ratio = static_cast<double>(width) / height;
    EXPECT_NEAR(ratio / c.widthToHeight, 1.0, 0.01) << c.option << ": " << width << " x " << height;
    // 301 pixel columns at 80 an inch.
    EXPECT_NEAR(width / 360.0, 301 / 80.0, 0.03);
  }
}

TEST(PaperPrint, TheOverlapOfOption7StrikesTheSharedRowOnce) {
  // A solid block: with option 7 each band's top row falls on the row above it. Were it struck
  // twice, every band seam would be a darker line; the ink down a column is even instead.
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "BLOCK.DRW", ScreenDrawing(WideBlock()));
  const HeadlessRun run = DumpAll(RetrieveVersion1Keys("BLOCK") + "\n", '4', '7', dir);
  const GreyPng page = Page(run);
  // Rows 100..139 are bands 12 (rows 100..103) to 17 (136..139); the seams of bands 13..17
  // lie at 13 * 21 / 216 inch and on.
  const int x = (LINE_START + 9 * 300 + 5) / 2;
  int lightest = 0, darkest = 255;
  for (int y = (13 * 21 + 3) * 360 / 216; y < (17 * 21) * 360 / 216; ++y) {
    lightest = std::max(lightest, page.At(x, y));
    darkest = std::min(darkest, page.At(x, y));
  }
  EXPECT_LE(lightest - darkest, 40) << "lightest " << lightest << ", darkest " << darkest;
}

// The pages of a PDF as pdfinfo counts them; -1 when it cannot.
int PdfPageCount(const fs::path& path) {
  int pages = -1;
  std::string size;
  return PdfPages(path, pages, size) ? pages : -1;
}

TEST(PaperPrint, ASavedLpt1PrnPrintsAsThePrinterDestinationDoes) {
  const fs::path saved = ScratchDirectory(), direct = ScratchDirectory();
  // Two dumps of a session: on the printer destination each starts a sheet of its own.
  const std::string keys = CircleKeys() + "F3 n 1 8 Ctrl-End Enter\n";
  const HeadlessRun toFile = DumpAll(keys, '5', '7', saved, {});
  ASSERT_TRUE(toFile.Exists("LPT1.PRN"));
  const HeadlessRun toPng = DumpAll(keys, '5', '7', direct);
  ASSERT_TRUE(toPng.Exists("out.png"));
  ASSERT_TRUE(toPng.Exists("out-2.png"));
  EXPECT_FALSE(toPng.Exists("out-3.png"));
  EXPECT_FALSE(toPng.Exists("LPT1.PRN"));

  // The saved stream is one roll of paper: the second dump follows the first on sheet 1 and
  // runs over onto sheet 2. The first dump alone gives exactly the destination's first page.
  const HeadlessRun first = DumpAll(CircleKeys(), '1', '8', saved, {"--printer", "ONE.PRN"});
  const PrintRun print = SorvanePrint(saved, "ONE.PRN -o one.png");
  ASSERT_EQ(print.status, 0) << print.errors;
  EXPECT_EQ(print.errors, "");
  EXPECT_EQ(print.wrote, "sorvane print: wrote one.png (1 page)\n");
  EXPECT_EQ(first.File("one.png"), toPng.File("out.png"));
  ASSERT_EQ(SorvanePrint(saved, "LPT1.PRN -o all.png").status, 0);
  EXPECT_TRUE(fs::exists(saved / "all-2.png"));

  if (!HavePdfinfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  const HeadlessRun toPdf = DumpAll(keys, '5', '7', direct, {"--printer", "pdf:out.pdf"});
  int pages = 0;
  std::string size;
  ASSERT_TRUE(PdfPages(direct / "out.pdf", pages, size));
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(size, "612 x 792 pts (letter)");
  ASSERT_EQ(SorvanePrint(saved, "LPT1.PRN -o a4.pdf --paper a4 --dpi 150").status, 0);
  ASSERT_TRUE(PdfPages(saved / "a4.pdf", pages, size));
  EXPECT_EQ(size, "595.3 x 842 pts (A4)");
}

TEST(PaperPrint, DamagedStreamsPrintWhatTheyCanAndSayWhatWasSkipped) {
  const fs::path dir = ScratchDirectory();
  const HeadlessRun run = DumpAll(CircleKeys(), '6', '7', dir, {});
  Bytes stream = run.File("LPT1.PRN");
  ASSERT_GT(stream.size(), 1000u);
  // Cut short inside a bit-image line, with an unknown command and a skipped one before it.
  Bytes damaged = Cat({{27, 0xF0, 27, '4'}, Bytes(stream.begin(), stream.end() - 300)});
  WriteFileBytes(dir / "DAMAGED.PRN", damaged);
  PrintRun print = SorvanePrint(dir, "DAMAGED.PRN -o d.png");
  EXPECT_EQ(print.status, 0);
  EXPECT_EQ(print.errors,
            "sorvane print: DAMAGED.PRN: 1 command skipped, 1 unknown command skipped, the stream "
            "ends inside a command\n");
  EXPECT_TRUE(fs::exists(dir / "d.png"));
  std::mt19937 random(14);
  for (int round = 0; round < 4; ++round) {
    Bytes noise(20000);
    for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
    WriteFileBytes(dir / "NOISE.PRN", noise);
    print = SorvanePrint(dir, "NOISE.PRN -o noise.pdf --dpi 72");
    EXPECT_EQ(print.status, 0) << print.errors;
    EXPECT_NE(print.errors.find("skipped"), std::string::npos);
    EXPECT_EQ(std::count(print.errors.begin(), print.errors.end(), '\n'), 1);
  }
}

TEST(PaperPrint, PrintRefusesWhatItCannotDoInOneLine) {
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "IN.PRN", {'A', 13, 10});
  fs::create_directories(dir / "taken.png");
  fs::create_directories(dir / "FOLDER.PRN");
  ASSERT_EQ(mkfifo((dir / "FIFO.PRN").c_str(), 0600), 0);
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"MISSING.PRN -o out.png", "cannot read MISSING.PRN"},
      {"FOLDER.PRN -o out.png", "cannot read FOLDER.PRN"},
      {"FIFO.PRN -o out.png", "cannot read FIFO.PRN"},
      {"IN.PRN -o no-such-dir/out.pdf", "cannot write no-such-dir/out.pdf"},
      {"IN.PRN -o taken.png", "cannot write taken.png"},
  };  // a mistaken command line exits 2: options_test
  for (const auto& c : cases) {
    const PrintRun print = SorvanePrint(dir, c.args);
    EXPECT_EQ(print.status, 1) << c.args;
    EXPECT_NE(print.errors.find(c.says), std::string::npos) << c.args << ": " << print.errors;
    EXPECT_EQ(std::count(print.errors.begin(), print.errors.end(), '\n'), 1) << c.args;
    EXPECT_EQ(print.wrote, "") << c.args;
  }
  EXPECT_FALSE(fs::exists(dir / "out.png"));
  // Blank paper is still paper.
  WriteFileBytes(dir / "EMPTY.PRN", {});
  EXPECT_EQ(SorvanePrint(dir, "EMPTY.PRN -o blank.png --dpi 72").status, 0);
  GreyPng blank;
  ASSERT_TRUE(ReadGreyPng(dir / "blank.png", blank));
  EXPECT_EQ(blank.width, 612);
  EXPECT_EQ(std::count(blank.pixels.begin(), blank.pixels.end(), 255),
            static_cast<long>(blank.pixels.size()));
}

TEST(PaperPrint, AFileThatCannotBeWrittenIsThePrintersError) {
  const fs::path dir = ScratchDirectory();
  fs::create_directories(dir / "taken.pdf");
  for (const char* destination : {"pdf:no-such-dir/out.pdf", "png:taken.pdf"}) {
    const HeadlessRun run =
        RunHeadless(std::string(TO_SKETCH) + "F3", {"--printer", destination}, dir);
    EXPECT_EQ(run.StatusLine(), "** DEVICE UNAVAILABLE ** press any key **") << destination;
  }
  // A dump left at the first question lays nothing and writes nothing.
  const HeadlessRun esc =
      RunHeadless(std::string(TO_SKETCH) + "F3 Esc", {"--printer", "png:out.png"}, dir);
  EXPECT_EQ(esc.StatusLine().substr(0, 11), "SKETCH MODE");
  EXPECT_FALSE(fs::exists(dir / "out.png"));
}

// The program under test is built like the test; AddressSanitizer takes far more address space
// than the limits below allow.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
constexpr bool ADDRESS_SANITIZER = __has_feature(address_sanitizer);
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// The files in dir other than the ones named.
std::vector<std::string> OtherFiles(const fs::path& dir, std::set<std::string> named) {
  named.insert("stderr.txt");
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(dir))
    if (!named.count(entry.path().filename().string()))
      others.push_back(entry.path().filename().string());
  return others;
}

// A line of 960 columns of all eight pins at 120 columns an inch: the whole width of the line.
Bytes FullLine() {
  return Cat({{27, '*', 1, 960 % 256, 960 / 256}, Bytes(960, 0xFF)});
}

TEST(PaperPrint, ALongStreamIsPrintedInTheMemoryOfASheet) {
  if (ADDRESS_SANITIZER) GTEST_SKIP() << "address space limits do not hold under AddressSanitizer";
  // 4 MB: half of it one line struck again and again, half of it line after line over 33
  // sheets. Kept whole, its dots take far more than the limit.
  const fs::path dir = ScratchDirectory();
  const Bytes over = Cat({FullLine(), {13}}), fed = Cat({FullLine(), {13, 10}});
  WriteFileBytes(dir / "LONG.PRN", Cat({Repeat(over, 2 * 1024 * 1024 / over.size()),
                                        Repeat(fed, 2 * 1024 * 1024 / fed.size())}));
  const PrintRun print = SorvanePrint(dir, "LONG.PRN -o long.pdf --dpi 72", "ulimit -v 160000");
  ASSERT_EQ(print.status, 0) << print.errors;
  EXPECT_EQ(print.wrote, "sorvane print: wrote long.pdf (33 pages)\n");
  if (!HavePdfinfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  EXPECT_EQ(PdfPageCount(dir / "long.pdf"), 33);
}

TEST(PaperPrint, MemoryThatRunsOutIsOneLineAndLeavesNothing) {
  if (ADDRESS_SANITIZER) GTEST_SKIP() << "address space limits do not hold under AddressSanitizer";
  // A page of 720 dpi is 48 MB of grey: more than the whole limit, however little of it the
  // program's libraries take.
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "IN.PRN", {'A', 13, 10});
  for (const char* out : {"big.png", "big.pdf"}) {
    const PrintRun print =
        SorvanePrint(dir, std::string("IN.PRN -o ") + out + " --dpi 720", "ulimit -v 40000");
    EXPECT_EQ(print.status, 1) << out;
    EXPECT_EQ(print.errors, "sorvane print: out of memory\n") << out;
    EXPECT_EQ(OtherFiles(dir, {"IN.PRN"}), std::vector<std::string>{}) << out;
  }
  // In the program it is the error handler's message, and sketch mode goes on after a key.
  WriteFileBytes(dir / "RANDOM.DRW", ScreenDrawing(RandomArea(14)));
  const std::string dump =
      std::string(TO_SKETCH) + RetrieveVersion1Keys("RANDOM") + "\nF3 n 6 7 Ctrl-End Enter\n";
  for (const std::string& keys : {dump, dump + "Space\n"}) {
    WriteFileBytes(dir / "keys.txt", Bytes(keys.begin(), keys.end()));
    EXPECT_EQ(RunSorvane(dir, "--headless --keys keys.txt --text text.txt --printer png:out.png",
                         "ulimit -v 35000"),
              0);
    std::ifstream text(dir / "text.txt");
    std::string line, last;
    while (std::getline(text, line)) last = line;
    EXPECT_EQ(
        last.substr(0, keys == dump ? 52 : 11),
        keys == dump ? " Must halt FILL..any key to go back to re-start FILL" : "SKETCH MODE");
    EXPECT_EQ(OtherFiles(dir, {"IN.PRN", "RANDOM.DRW", "keys.txt", "text.txt"}),
              std::vector<std::string>{});
  }
}

TEST(PaperPrint, AFileSizeLimitIsOneLineAndLeavesNothing) {
  // The pages of a busy dump are far larger than 16 KiB.
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "RANDOM.DRW", ScreenDrawing(RandomArea(14)));
  const HeadlessRun run = DumpAll(RetrieveVersion1Keys("RANDOM") + "\n", '6', '8', dir, {});
  ASSERT_TRUE(run.Exists("LPT1.PRN"));
  fs::rename(dir / "LPT1.PRN", dir / "BUSY.PRN");
  for (const char* out : {"busy.png", "busy.pdf"}) {
    const PrintRun print = SorvanePrint(dir, std::string("BUSY.PRN -o ") + out, "ulimit -f 16");
    EXPECT_EQ(print.status, 1) << out;
    EXPECT_EQ(print.errors, std::string("sorvane print: cannot write ") + out + "\n");
    EXPECT_EQ(OtherFiles(dir, {"BUSY.PRN", "RANDOM.DRW", ".run"}), std::vector<std::string>{})
        << out;
  }
}

TEST(PaperPrint, APrintSaysWhatItWroteAndTakesAwayTheLaterPagesOfAnEarlierOne) {
  const fs::path dir = ScratchDirectory();
  // Five sheets, then two, then one: each print leaves its own pages only.
  WriteFileBytes(dir / "FIVE.PRN", {'1', 12, '2', 12, '3', 12, '4', 12, '5'});
  WriteFileBytes(dir / "TWO.PRN", {'1', 12, '2'});
  WriteFileBytes(dir / "ONE.PRN", {'1'});
  PrintRun print = SorvanePrint(dir, "FIVE.PRN -o out.png --dpi 72");
  ASSERT_EQ(print.status, 0) << print.errors;
  EXPECT_EQ(print.wrote, "sorvane print: wrote out.png ... out-5.png (5 pages)\n");
  print = SorvanePrint(dir, "TWO.PRN -o out.png --dpi 72");
  ASSERT_EQ(print.status, 0) << print.errors;
  EXPECT_EQ(print.errors, "");
  EXPECT_EQ(print.wrote,
            "sorvane print: wrote out.png, out-2.png (2 pages); removed out-3.png, out-4.png, "
            "out-5.png, left by an earlier print\n");
  EXPECT_EQ(OtherFiles(dir, {"FIVE.PRN", "TWO.PRN", "ONE.PRN", "out.png", "out-2.png"}),
            std::vector<std::string>{});
  print = SorvanePrint(dir, "ONE.PRN -o out.png --dpi 72");
  EXPECT_EQ(print.wrote,
            "sorvane print: wrote out.png (1 page); removed out-2.png, left by an earlier print\n");
  EXPECT_FALSE(fs::exists(dir / "out-2.png"));
  // A PDF is one file, whatever it held before.
  print = SorvanePrint(dir, "TWO.PRN -o out.pdf --dpi 72");
  EXPECT_EQ(print.wrote, "sorvane print: wrote out.pdf (2 pages)\n");
}

TEST(PaperPrint, TwentyDumpsToTheDestinationHoldNoMoreThanOne) {
  if (ADDRESS_SANITIZER) GTEST_SKIP() << "address space limits do not hold under AddressSanitizer";
  // Twenty dumps of a busy drawing in one session, a page each: the pages written are not held
  // (nor inked again), so the session fits in the memory of a few.
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "RANDOM.DRW", ScreenDrawing(RandomArea(14)));
  std::string keys = std::string(TO_SKETCH) + RetrieveVersion1Keys("RANDOM") + "\n";
  for (int dump = 0; dump < 20; ++dump) keys += "F3 n 6 7 Ctrl-End Enter\n";
  WriteFileBytes(dir / "keys.txt", Bytes(keys.begin(), keys.end()));
  for (const char* destination : {"pdf:out.pdf", "png:out.png"})
    EXPECT_EQ(RunSorvane(dir, std::string("--headless --keys keys.txt --printer ") + destination,
                         "ulimit -v 120000"),
              0)
        << destination;
  EXPECT_TRUE(fs::exists(dir / "out-20.png"));
  EXPECT_FALSE(fs::exists(dir / "out-21.png"));
  if (!HavePdfinfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  EXPECT_EQ(PdfPageCount(dir / "out.pdf"), 20);
}

TEST(PaperPrint, ADotStruckHundredsOfTimesStaysSolidBlack) {
  // 101 dots along the top of the sheet, 1/15 inch apart: dot j struck 250 + j times, by lines
  // printed over each other. Each stays black at its centre, however often it was struck.
  const fs::path dir = ScratchDirectory();
  constexpr int DOTS = 101, FEWEST = 250;
  Bytes stream;
  for (int pass = 0; pass < FEWEST + DOTS - 1; ++pass) {
    Bytes columns(4 * DOTS, 0);
    for (int j = 0; j < DOTS; ++j)
      if (pass < FEWEST + j) columns[4 * j] = 0x80;
    stream = Cat({stream, {27, '*', 0, 4 * DOTS % 256, 4 * DOTS / 256}, columns, {13}});
  }
  WriteFileBytes(dir / "STRUCK.PRN", stream);
  ASSERT_EQ(SorvanePrint(dir, "STRUCK.PRN -o struck.png").status, 0);
  GreyPng page;
  ASSERT_TRUE(ReadGreyPng(dir / "struck.png", page));
  for (int j = 0; j < DOTS; ++j) {
    const int x = LINE_START + 4 * 12 * j;  // 60 columns an inch
    EXPECT_EQ(page.At((x + 5) * 360 / 720, 3 * 360 / 432), 0) << FEWEST + j << " strikes";
  }
}

}  // namespace
