#pragma once
// The paper of the virtual 9-pin printer: sheets with the strikes of the pins on them, inked as
// a ribbon would ink them (written out by platform/paper_files.h).
//
// Positions are exact integers: across in 1/720 inch from the sheet's left edge, down in
// 1/216 inch from its top. A strike at (x, y) is a round dot of 1/72 inch centred in the
// 1/72-inch cell whose top-left corner is (x, y), that is at (x + 5, y + 1.5).
#include <cstddef>
#include <cstdint>
#include <functional>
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
// A sheet struck very often has its earlier strikes counted per position instead (AddStrike),
// so that it never holds more than a count for each position of the paper.
struct PaperSheet {
  std::vector<DotStrike> strikes;
  // How often each position was struck, row by row: the paper and a dot's width and height
  // beyond its right and bottom edges (strikes further off leave no ink on it). Empty until
  // the list first grew long.
  std::vector<std::uint16_t> strikeCounts;
};

// Listed strikes beyond this many are moved into the counts: more than any sheet of dumps
// holds (a dump of the whole drawing area all black strikes 1.3 million times).
constexpr std::size_t MAX_LISTED_STRIKES = std::size_t{1} << 22;

// Moves the listed strikes into the counts.
void CountStrikes(PaperSheet& sheet, const PaperSize& paper);
// Adds a strike to the sheet: to the list, whose strikes go to the counts when it is full. A
// sheet inks the same either way.
inline void AddStrike(PaperSheet& sheet, DotStrike strike, const PaperSize& paper) {
  if (sheet.strikes.size() >= MAX_LISTED_STRIKES) CountStrikes(sheet, paper);
  sheet.strikes.push_back(strike);
}
// True when nothing was struck on the sheet.
bool BlankSheet(const PaperSheet& sheet);

// Takes each sheet as it comes off the printer, in order (the sheet is the printer's, and gone
// once the sink returns); false when no more are wanted.
using SheetSink = std::function<bool(const PaperSheet& sheet)>;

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
// struck once, and a dot struck a great many times stays as black as the ink gets. Dots that reach
// past the sheet are cut at its edge.
InkedSheet InkSheet(const PaperSheet& sheet, const PaperSize& paper, int dpi);
