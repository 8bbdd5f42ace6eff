// The paper of the virtual printer: ink, the PNG and PDF files, and the pdf: / png: printer
// destinations that collect the jobs of a session.
#include "platform/paper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "machine/errors.h"
#include "platform/paper_files.h"
#include "platform/paper_printer.h"
#include "platform/printer.h"
#include "support/headless.h"
#include "support/page_files.h"

namespace fs = std::filesystem;

namespace {

PaperSheet Sheet(std::initializer_list<DotStrike> strikes) {
  PaperSheet sheet;
  sheet.strikes = strikes;
  return sheet;
}

// The grey at the centre of the dot struck at (x, y).
int CentreGrey(const InkedSheet& inked, int x, int y, int dpi) {
  const int px = (x + 5) * dpi / UNITS_ACROSS;
  const int py = (2 * y + 3) * dpi / (2 * UNITS_DOWN);
  return inked.image.grey[static_cast<std::size_t>(py) * inked.image.width + px];
}

TEST(Paper, InkBuildsUpWithEveryStrikeOfADot) {
  // One strike at 1 inch, two at 2 inches, three at 3 inches.
  const PaperSheet sheet =
      Sheet({{720, 216}, {1440, 216}, {1440, 216}, {2160, 216}, {2160, 216}, {2160, 216}});
  const InkedSheet inked = InkSheet(sheet, PAPER_LETTER, 360);
  ASSERT_EQ(inked.image.width, 3060);
  ASSERT_EQ(inked.image.height, 3960);
  const int once = CentreGrey(inked, 720, 216, 360);
  const int twice = CentreGrey(inked, 1440, 216, 360);
  const int thrice = CentreGrey(inked, 2160, 216, 360);
  EXPECT_LT(once, 160);
  EXPECT_LT(twice, once - 30);
  EXPECT_LT(thrice, twice - 15);
  EXPECT_GT(thrice, 0) << "a ribbon never quite reaches black";
  // Paper elsewhere.
  EXPECT_EQ(CentreGrey(inked, 720, 432, 360), 255);
  // The same round footprint, about 2.5 pixels in radius at 360 dpi, for each of them.
  auto footprint = [&](int x) {
    int n = 0;
    for (int py = 350; py < 370; ++py)
      for (int px = x / 2 - 10; px < x / 2 + 10; ++px)
        n += inked.image.grey[static_cast<std::size_t>(py) * inked.image.width + px] < 255;
    return n;
  };
  EXPECT_GE(footprint(720), 15);
  EXPECT_LE(footprint(720), 40);
  EXPECT_EQ(footprint(1440), footprint(720));
  EXPECT_EQ(footprint(2160), footprint(720));
}

TEST(Paper, ADotIsRoundAndAbout1Over72InchAcross) {
  for (const int dpi : {144, 360, 720}) {
    const InkedSheet inked = InkSheet(Sheet({{1000, 500}}), PAPER_A4, dpi);
    // The centre is the middle of the inked pixels; the dot is where more than half of a
    // pixel is inked.
    long long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < inked.image.height; ++y)
      for (int x = 0; x < inked.image.width; ++x)
        if (inked.image.grey[static_cast<std::size_t>(y) * inked.image.width + x] < 255) {
          sx += x;
          sy += y;
          ++n;
        }
    ASSERT_GT(n, 0);
    const int cx = static_cast<int>(sx / n), cy = static_cast<int>(sy / n);
    auto halfInked = [&](int x, int y) {
      return inked.image.grey[static_cast<std::size_t>(y) * inked.image.width + x] <
             255 * (1 - 0.6 / 2);
    };
    int across = 0, down = 0;
    for (int x = cx - 20; x <= cx + 20; ++x) across += halfInked(x, cy);
    for (int y = cy - 20; y <= cy + 20; ++y) down += halfInked(cx, y);
    EXPECT_NEAR(across, dpi / 72.0, 1.01) << dpi;
    EXPECT_NEAR(down, dpi / 72.0, 1.01) << dpi;
    EXPECT_LE(std::abs(across - down), 1) << dpi;
  }
}

TEST(Paper, DotsAtTheEdgesOfTheSheetAreCutThere) {
  const InkedSheet inked = InkSheet(Sheet({{static_cast<std::uint16_t>(PAPER_LETTER.width - 4),
                                            static_cast<std::uint16_t>(PAPER_LETTER.length - 1)},
                                           {65535, 65535}}),
                                    PAPER_LETTER, 720);
  EXPECT_LT(inked.image.grey.back(), 255) << "the bottom right corner is inked";
  EXPECT_EQ(inked.ink.right, inked.image.width);
  EXPECT_EQ(inked.ink.bottom, inked.image.height);
  const InkedSheet blank = InkSheet(PaperSheet{}, PAPER_LETTER, 72);
  EXPECT_EQ(std::count(blank.image.grey.begin(), blank.image.grey.end(), 255),
            static_cast<long>(blank.image.grey.size()));
}

TEST(Paper, ASheetStruckWithoutEndCountsItsStrikesAndInksTheSame) {
  // More strikes than are listed: the rest are counted per position. A thousand positions
  // across the sheet, each struck again and again, and two off the paper.
  PaperSheet listed, counted;
  const std::size_t total = MAX_LISTED_STRIKES + MAX_LISTED_STRIKES / 2;
  for (std::size_t i = 0; i < total; ++i) {
    const DotStrike strike = {static_cast<std::uint16_t>(180 + 5 * (i % 1000)),
                              static_cast<std::uint16_t>(7 * (i % 337))};
    listed.strikes.push_back(strike);
    AddStrike(counted, strike, PAPER_A4);
  }
  for (const DotStrike off : {DotStrike{6000, 10}, DotStrike{100, 2600}}) {
    listed.strikes.push_back(off);
    AddStrike(counted, off, PAPER_A4);
  }
  EXPECT_LT(counted.strikes.size(), MAX_LISTED_STRIKES);
  EXPECT_FALSE(counted.strikeCounts.empty());
  for (const int dpi : {72, 150}) {
    const InkedSheet a = InkSheet(listed, PAPER_A4, dpi), b = InkSheet(counted, PAPER_A4, dpi);
    EXPECT_EQ(a.image.grey, b.image.grey) << dpi;
    EXPECT_EQ(a.ink.left, b.ink.left);
    EXPECT_EQ(a.ink.bottom, b.ink.bottom);
  }
  EXPECT_FALSE(BlankSheet(counted));
  EXPECT_TRUE(BlankSheet(PaperSheet{}));
}

// Writes sheets[first..] as PNG pages (page first + 1 onwards), or all sheets as one PDF, as a
// print does. Returns 0 or an error number.
int WritePaperFiles(PaperFormat format, const std::string& path, std::span<const PaperSheet> sheets,
                    const PaperSize& paper, int dpi, std::size_t first = 0) {
  const std::size_t from = format == PaperFormat::PNG ? first : 0;
  ::PaperFiles files(format, path, paper, dpi, static_cast<int>(from) + 1);
  for (std::size_t i = from; i < sheets.size(); ++i)
    if (const int e = files.Add(sheets[i])) return e;
  return files.Place();
}

class PaperFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = ScratchDirectory(); }
  fs::path dir;
};

TEST_F(PaperFiles, PngPagesAreTheInkedSheetsAtTheirResolution) {
  const std::vector<PaperSheet> sheets = {Sheet({{720, 216}}), Sheet({}), Sheet({{100, 100}})};
  const std::string path = (dir / "page.png").string();
  ASSERT_EQ(WritePaperFiles(PaperFormat::PNG, path, sheets, PAPER_A4, 100), 0);
  for (int page = 1; page <= 3; ++page) {
    GreyPng png;
    ASSERT_TRUE(ReadGreyPng(PngPagePath(path, page), png)) << page;
    const InkedSheet inked = InkSheet(sheets[static_cast<std::size_t>(page - 1)], PAPER_A4, 100);
    EXPECT_EQ(png.width, 827);
    EXPECT_EQ(png.height, 1170);
    EXPECT_EQ(png.pixelsPerInch, 100);
    EXPECT_EQ(png.pixels, inked.image.grey) << page;
  }
  EXPECT_TRUE(fs::exists(dir / "page-2.png"));
  EXPECT_TRUE(fs::exists(dir / "page-3.png"));
  // From a later sheet on, the earlier pages are left alone.
  fs::remove(dir / "page.png");
  ASSERT_EQ(WritePaperFiles(PaperFormat::PNG, path, sheets, PAPER_A4, 100, 2), 0);
  EXPECT_FALSE(fs::exists(dir / "page.png"));
}

TEST_F(PaperFiles, PageNames) {
  const struct {
    const char* path;
    int page;
    const char* name;
  } cases[] = {
      {"out.png", 1, "out.png"},
      {"out.png", 2, "out-2.png"},
      {"a/OUT.PNG", 12, "a/OUT-12.png"},
      {"plain", 3, "plain-3.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(PngPagePath(c.path, c.page), c.name);
  PaperFormat format;
  EXPECT_TRUE(PaperFormatOfName("x.PDF", format));
  EXPECT_EQ(format, PaperFormat::PDF);
  EXPECT_TRUE(PaperFormatOfName("x.png", format));
  EXPECT_EQ(format, PaperFormat::PNG);
  EXPECT_FALSE(PaperFormatOfName("x.prn", format));
  EXPECT_FALSE(PaperFormatOfName("pdf", format));
}

TEST_F(PaperFiles, APdfHasOnePageASheetAtThePapersTrueSize) {
  if (!HavePdfinfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  const struct {
    const PaperSize& paper;
    const char* size;
  } cases[] = {{PAPER_LETTER, "612 x 792 pts (letter)"}, {PAPER_A4, "595.3 x 842 pts (A4)"}};
  for (const auto& c : cases) {
    const std::vector<PaperSheet> sheets = {Sheet({{720, 216}}), Sheet({}), Sheet({{7, 9}})};
    const fs::path path = dir / (std::string(c.paper.name) + ".pdf");
    ASSERT_EQ(WritePaperFiles(PaperFormat::PDF, path.string(), sheets, c.paper, 360), 0);
    int pages = 0;
    std::string size;
    ASSERT_TRUE(PdfPages(path, pages, size));
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(size, c.size);
  }
  // The ink is on the page where it was struck: poppler draws the PDF back at 72 dpi.
  const std::vector<PaperSheet> sheets = {Sheet({{720, 216}, {720, 216}, {720, 216}})};
  ASSERT_EQ(
      WritePaperFiles(PaperFormat::PDF, (dir / "dot.pdf").string(), sheets, PAPER_LETTER, 360), 0);
  const std::string render = "pdftoppm -r 72 -gray -png -singlefile '" +
                             (dir / "dot.pdf").string() + "' '" + (dir / "dot").string() +
                             "' 2>/dev/null";
  ASSERT_EQ(std::system(render.c_str()), 0);
  GreyPng back;
  ASSERT_TRUE(ReadGreyPng(dir / "dot.png", back));
  ASSERT_EQ(back.width, 612);
  EXPECT_LT(back.At(72, 72), 200) << "the dot at 1 inch, 1 inch";
  int strays = 0;
  for (int y = 0; y < back.height; ++y)
    for (int x = 0; x < back.width; ++x)
      strays += (std::abs(x - 72) > 3 || std::abs(y - 72) > 3) && back.At(x, y) != 255;
  EXPECT_EQ(strays, 0);
}

TEST_F(PaperFiles, AFileThatCannotBeWrittenIsLeftAsItWas) {
  fs::create_directories(dir / "taken.pdf");
  EXPECT_NE(WritePaperFiles(PaperFormat::PDF, (dir / "taken.pdf").string(), {}, PAPER_LETTER, 72),
            0);
  EXPECT_NE(WritePaperFiles(PaperFormat::PNG, (dir / "none" / "x.png").string(),
                            std::vector<PaperSheet>(1), PAPER_LETTER, 72),
            0);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

// A reader that lays one sheet with one dot for every byte 'x' of a job.
void OneSheetPerX(std::span<const std::uint8_t> job, const PaperSize&, const SheetSink& sink) {
  for (const std::uint8_t b : job)
    if (b == 'x') sink(Sheet({{720, 216}}));
}

class PaperDestination : public PaperFiles {
 protected:
  void SetUp() override {
    PaperFiles::SetUp();
    SetPaperJobReader(OneSheetPerX);
  }
  void TearDown() override {
    SetPrinterDestination("/dev/null");
    SetPaperJobReader(nullptr);
  }
  static int Job(const char* bytes) {
    const std::string text(bytes);
    const std::vector<std::uint8_t> data(text.begin(), text.end());
    if (const int e = PrinterSend(data)) return e;
    return EndPrinterJob();
  }
};

TEST_F(PaperDestination, PngPagesOfEveryJobOfTheSession) {
  // The pages an earlier session left after the first go with it.
  WriteFileBytes(dir / "out-2.png", {1});
  WriteFileBytes(dir / "out-3.png", {1});
  SetPrinterDestination("png:" + (dir / "out.png").string());
  ASSERT_EQ(Job("x"), 0);
  EXPECT_TRUE(fs::exists(dir / "out.png"));
  EXPECT_FALSE(fs::exists(dir / "out-2.png"));
  EXPECT_FALSE(fs::exists(dir / "out-3.png"));
  ASSERT_EQ(Job("\x1b@"), 0) << "a job that lays nothing";
  EXPECT_FALSE(fs::exists(dir / "out-2.png"));
  ASSERT_EQ(Job("xx"), 0);
  EXPECT_TRUE(fs::exists(dir / "out-2.png"));
  EXPECT_TRUE(fs::exists(dir / "out-3.png"));
  EXPECT_FALSE(fs::exists(dir / "out-4.png"));
  GreyPng png;
  ASSERT_TRUE(ReadGreyPng(dir / "out-3.png", png));
  EXPECT_EQ(png.pixelsPerInch, DEFAULT_PAPER_DPI);
  EXPECT_EQ(png.width, 3060);
}

TEST_F(PaperDestination, APdfOfEveryJobAndNoPageLostWhenAWriteFails) {
  if (!HavePdfinfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  const fs::path pdf = dir / "out.pdf";
  SetPrinterDestination("pdf:" + pdf.string());
  int pages = 0;
  std::string size;
  ASSERT_EQ(Job("x"), 0);
  ASSERT_TRUE(PdfPages(pdf, pages, size));
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(size, "612 x 792 pts (letter)");
  // The file cannot be replaced while the second job ends: the printer reports it, and the
  // file keeps its page.
  fs::rename(pdf, dir / "kept.pdf");
  fs::create_directories(pdf);
  ASSERT_EQ(PrinterSend(std::vector<std::uint8_t>{'x'}), ERR_DEVICE_UNAVAILABLE);
  EXPECT_EQ(EndPrinterJob(), 0) << "no job was opened";
  fs::remove(pdf);
  ASSERT_EQ(PrinterSend(std::vector<std::uint8_t>{'x'}), 0);
  fs::create_directories(pdf);
  EXPECT_EQ(EndPrinterJob(), ERR_DEVICE_UNAVAILABLE);
  fs::remove(pdf);
  // The next job writes every sheet of the session, the one that could not be written too.
  ASSERT_EQ(Job(""), 0);
  ASSERT_TRUE(PdfPages(pdf, pages, size));
  EXPECT_EQ(pages, 2);
  ASSERT_EQ(Job("xx"), 0);
  ASSERT_TRUE(PdfPages(pdf, pages, size));
  EXPECT_EQ(pages, 4);
  // A new destination is a new session.
  SetPrinterDestination("pdf:" + (dir / "new.pdf").string());
  ASSERT_EQ(Job("x"), 0);
  ASSERT_TRUE(PdfPages(dir / "new.pdf", pages, size));
  EXPECT_EQ(pages, 1);
}

TEST_F(PaperDestination, DestinationsThatCannotBeWritten) {
  for (const std::string& file : {(dir / "no-such-dir" / "out.pdf").string(), dir.string()}) {
    SetPrinterDestination("pdf:" + file);
    EXPECT_EQ(PrinterOpen(), ERR_DEVICE_UNAVAILABLE) << file;
    EXPECT_EQ(PrinterSend(std::vector<std::uint8_t>{'x'}), ERR_DEVICE_UNAVAILABLE) << file;
  }
  EXPECT_FALSE(IsPaperDestination("pdf:"));
  EXPECT_FALSE(IsPaperDestination("out.pdf"));
  EXPECT_TRUE(IsPaperDestination("png:out.png"));
}

}  // namespace
