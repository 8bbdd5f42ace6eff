#pragma once
// The virtual 9-pin printer: reads the ESC/P byte stream of a 9-pin printer and lays the dots
// of its pins on sheets of fanfold paper.
//
// The head moves across in 1/720 inch from the left end of its 8-inch line, the paper down in
// 1/216 inch from the top of form of the first sheet; both are exact integers. The printer
// knows ESC @, CR, LF, FF, the line spacings ESC 0, ESC 1, ESC 2, ESC 3 n and ESC A n, the
// feed ESC J n, the bit images ESC * m (modes 0..6), ESC K, ESC L, ESC Y and ESC Z, their
// reassignment ESC ? c m, and text, drawn with the screen font one font row per pin in a cell
// of 1/10 inch. Every other command of the 9-pin command set is skipped with its arguments and
// counted; anything else after an ESC is counted as unknown.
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

// The same with every sheet kept, for streams known to be short.
EscpPrint InterpretEscp(std::span<const std::uint8_t> stream, const PaperSize& paper);

// The sheets alone, as the virtual printer destination wants them.
void EscpSheets(std::span<const std::uint8_t> stream, const PaperSize& paper,
                const SheetSink& sink);

// What was skipped, cut off or dropped, in one line ("" when the stream held nothing of that).
// The dots dropped by the adjacent-dot rule are how the printer works and are not mentioned.
std::string DescribeEscpReport(const EscpReport& report);
