#pragma once
// The virtual 9-pin printer: reads the ESC/P byte stream of a 9-pin printer and lays the dots
// of its pins on sheets of fanfold paper.
//
// The head moves across in 1/720 inch from the left end of its 8-inch line, the paper down in
// 1/216 inch from the top of form of the first sheet; both are exact integers. The printer
// carries out the 9-pin command set's positioning, paper and text commands:
// - across: CR, BS, HT with the stops of ESC D, the margins of ESC l and ESC Q (both in columns
//   of the pitch), ESC $ (1/60 inch from the left margin) and ESC \ (1/120 inch, signed);
// - down: LF, FF, VT with the stops of ESC B, the spacings ESC 0, 1, 2, 3 n and A n, the feeds
//   ESC J n and ESC j n, the page length ESC C and the skip over the perforation ESC N / ESC O;
// - bit images: ESC * m (modes 0..6), ESC K, ESC L, ESC Y, ESC Z and their reassignment ESC ?;
// - text, drawn with the screen font one font row per pin: the pitches ESC P, ESC M, ESC g,
//   condensed SI / DC2, double width SO / DC4 and ESC W, emphasised, double-strike, underline
//   and ESC ! for all of them at once; ESC @ resets it all.
// A line is held until it ends or the paper moves, so that CAN can throw it away. The rest of
// the 9-pin command set lays nothing: the commands that have no effect on paper (ESC U, ESC x,
// ESC s, ESC 6 to 9, ESC <, BEL, DC1, DC3, DEL) are taken silently, the others are skipped
// with their arguments and counted; anything else after an ESC is counted as unknown.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/paper.h"

// More sheets than this are not laid; their dots are counted as beyond the last sheet.
constexpr int MAX_SHEETS = 500;

struct EscpReport {
  long long skippedCommands = 0;  // known commands and control codes that lay nothing
  long long unknownCommands = 0;  // an ESC followed by a byte that names no command
  long long droppedDots = 0;      // the second of two adjacent dots of a pin, high-speed modes
  long long cutOffDots = 0;       // past the right end of the line
  long long dotsPastLastSheet = 0;
  bool cutShort = false;  // the stream ended inside a command
  // Where the head and the paper are at the end.
  int headX = 0;
  long long paperY = 0;
};

// The whole stream on paper. Never fails: any byte sequence is read to its end, unless the sink
// wants no more sheets. Each sheet goes to the sink as soon as the paper has moved past it (or
// the stream ends), up to the last sheet with a dot on it: a blank sheet goes on only when a
// sheet with a dot follows it. So only the sheets under the head are held at any time.
EscpReport InterpretEscp(std::span<const std::uint8_t> stream, const PaperSize& paper,
                         const SheetSink& sink);

struct EscpPrint {
  std::vector<PaperSheet> sheets;  // up to the last sheet with a dot on it
  EscpReport report;
};

// The same with every sheet kept, for streams known to be short (tests, fuzzing, benchmarks).
inline EscpPrint InterpretEscp(std::span<const std::uint8_t> stream, const PaperSize& paper) {
  EscpPrint print;
  print.report = InterpretEscp(stream, paper, [&print](const PaperSheet& sheet) {
    print.sheets.push_back(sheet);
    return true;
  });
  return print;
}

// The sheets alone, as the virtual printer destination wants them.
void EscpSheets(std::span<const std::uint8_t> stream, const PaperSize& paper,
                const SheetSink& sink);

// What was skipped, cut off or dropped, in one line ("" when the stream held nothing of that).
// The dots dropped by the adjacent-dot rule are how the printer works and are not mentioned.
std::string DescribeEscpReport(const EscpReport& report);
