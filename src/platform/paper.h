#pragma once
// The paper of the virtual 9-pin printer: sheets with the strikes of the pins on them, inked as
// a ribbon would ink them, and written out as PNG pages or as one PDF.
//
// Positions are exact integers: across in 1/720 inch from the sheet's left edge, down in
// 1/216 inch from its top. A strike at (x, y) is a round dot of 1/72 inch centred in the
// 1/72-inch cell whose top-left corner is (x, y), that is at (x + 5, y + 1.5).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/grey_image.h"

constexpr int UNITS_ACROSS = 720;  // head positions per inch
constexpr int UNITS_DOWN = 216;    // paper positions per inch
constexpr int DOT_ACROSS = 10;     // a dot is 1/72 inch across
constexpr int DOT_DOWN = 3;

struct PaperSize {
  const char* name;
  int width;   // in 1/720 inch
  int length;  // in 1/216 inch; a sheet ends here on the fanfold
};
constexpr PaperSize PAPER_LETTER = {"letter", 6120, 2376};  // 8.5 x 11 inch
constexpr PaperSize PAPER_A4 = {"a4", 5953, 2526};          // 210 x 297 mm

// The printer's 8-inch line starts 1/4 inch from the sheet's left edge on both papers.
constexpr int LINE_START = 180;
constexpr int LINE_WIDTH = 5760;

struct DotStrike {
  std::uint16_t x;
  std::uint16_t y;
};

// One sheet: its strikes in the order the pins fired. A position struck twice is listed twice.
struct PaperSheet {
  std::vector<DotStrike> strikes;
};

constexpr int DEFAULT_PAPER_DPI = 360;
constexpr int MIN_PAPER_DPI = 72;
constexpr int MAX_PAPER_DPI = 720;

// A rectangle of pixels, right and bottom excluded.
struct InkBounds {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A sheet as a picture, 255 for the paper's white.
struct InkedSheet {
  GreyImage image;
  InkBounds ink;  // every pixel outside is paper white; empty for a blank sheet
  int dpi = 0;    // pixels per inch
};

// Inks the sheet at dpi pixels per inch, held to MIN_PAPER_DPI..MAX_PAPER_DPI. Every strike leaves
// a round dot; where strikes overlap the ink builds up, so a dot struck twice is darker than a dot
// struck once. Dots that reach past the sheet are cut at its edge.
InkedSheet InkSheet(const PaperSheet& sheet, const PaperSize& paper, int dpi);

// The PNG file of one sheet (8-bit grey, its resolution recorded), or the PDF file of all the
// sheets, one page per sheet at the paper's true size; empty when encoding fails. Each sheet
// is inked by InkSheet, and the resolution recorded and the PDF's scale are the ink's.
std::vector<std::uint8_t> SheetPng(const PaperSheet& sheet, const PaperSize& paper, int dpi);
// The PDF writer is a module, loaded by the first PDF (platform/modules.h); when it cannot be
// loaded, the PDF is empty and standard error is told why, once.
std::vector<std::uint8_t> SheetsPdf(std::span<const PaperSheet> sheets, const PaperSize& paper,
                                    int dpi);
// Loads the PDF writer now: false, with the line that says why in error, when it cannot be.
bool LoadPdfWriter(std::string& error);

enum class PaperFormat { PDF, PNG };

// "pdf" for NAME.pdf, "png" for NAME.png (in any case); false for other names.
bool PaperFormatOfName(const std::string& path, PaperFormat& format);
// The file of page n (from 1) of a PNG output: the path itself for page 1, then NAME-2.png,
// NAME-3.png and so on beside it (NAME is the path without ".png").
std::string PngPagePath(const std::string& path, int page);

// Writes sheets[first..] as PNG pages (page first + 1 onwards), or all sheets as one PDF. Every
// file is complete or left as it was. Returns 0 or an error number.
int WritePaperFiles(PaperFormat format, const std::string& path, std::span<const PaperSheet> sheets,
                    const PaperSize& paper, int dpi, std::size_t first = 0);
