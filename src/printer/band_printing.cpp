#include "printer/band_printing.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "machine/screen.h"
#include "platform/numbered_files.h"
#include "platform/printer.h"

namespace {

constexpr int BAND_ROWS = 8;
constexpr int MAX_PIN_COLUMNS = 8 * BYTES_PER_ROW;  // 8r for the widest band
constexpr std::int32_t BAND_BYTES = BAND_ROWS * BYTES_PER_ROW;

constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t TOP_PIN = 128;

// How each print style strikes a band.
struct StyleSpec {
  char printStyle;
  std::uint8_t graphicsMode;  // m of ESC * m
  int bytesPerColumn;         // the column once, or three bytes per column
  bool zeroPadded;            // the column, then two zero bytes
  int passes;
};

constexpr StyleSpec STYLES[] = {
    {'1', 1, 1, false, 2},  // Condensed
    {'3', 3, 3, false, 2},  // HorBold
    {'4', 4, 1, false, 1},  // CRTDump
    {'5', 3, 3, true, 3},   // VertBold
    {'6', 3, 3, false, 3},  // SuperBold
};

const StyleSpec& Style(char printStyle) {
  for (const StyleSpec& s : STYLES)
    if (s.printStyle == printStyle) return s;
  return STYLES[0];
}

// Pixel column c (0-based) of the current band: its bit-image byte, bit 7 the band's first row.
std::uint8_t pinColumn[MAX_PIN_COLUMNS];
// 1 where the band's eighth row is set in that column.
std::uint8_t bottomPin[MAX_PIN_COLUMNS];
// bottomPin of the band printed last; carried over from one dump to the next.
std::uint8_t previousBottomPin[MAX_PIN_COLUMNS];

void Send(int fileChannel, std::initializer_list<std::uint8_t> bytes) {
  WriteBytes(fileChannel, std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

void ReopenDataChannel(int fileChannel) {
  CloseFile(fileChannel);
  OpenFile("LPT1:BIN", fileChannel, MODE_OUTPUT);
  SetLineWidth(fileChannel);
}

void SendGraphicsCommand(int fileChannel, std::uint8_t mode, int n) {
  Send(fileChannel,
       {ESC, '*', mode, static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256)});
}

// The top dot is not struck again where the last band's bottom dot lies under it.
std::uint8_t OverlapColumn(int c, bool overlapPending) {
  if (overlapPending && previousBottomPin[c] == 1 && pinColumn[c] >= TOP_PIN)
    pinColumn[c] = static_cast<std::uint8_t>(pinColumn[c] - TOP_PIN);
  return pinColumn[c];
}

// Reads the band of rows bandStart / 80 .. + last into pinColumn and bottomPin. Returns false
// for a blank band (every byte read 0), which leaves the tables alone.
bool ReadBand(std::int32_t bandStart, int last, int byteColumns) {
  std::uint16_t band[BAND_ROWS][BYTES_PER_ROW] = {};
  bool blank = true;
  for (int u = 0; u < byteColumns; ++u) {
    for (int k = 0; k <= last; ++k) {
      band[k][u] = static_cast<std::uint16_t>(ReadScreenByte(bandStart + u + BYTES_PER_ROW * k));
      if (band[k][u] != 0) blank = false;
    }
  }
  if (blank) return false;
  for (int u = 0; u < byteColumns; ++u) {
    for (int b = 7; b >= 0; --b) {
      const int c = 8 * u + (7 - b);
      int pins = 0;
      for (int k = 0; k < BAND_ROWS; ++k)
        if ((band[k][u] >> b) & 1) pins |= 1 << (7 - k);
      pinColumn[c] = static_cast<std::uint8_t>(pins);
      bottomPin[c] = static_cast<std::uint8_t>((band[BAND_ROWS - 1][u] >> b) & 1);
    }
  }
  return true;
}

// Styles 1, 3, 5 and 6: the band struck once per pass, each pass 1/216 inch below the last.
void PrintBandInPasses(const StyleSpec& style, char printOption, int dumpWidth, int fileChannel,
                       bool& overlapPending, std::vector<std::uint8_t>& line) {
  for (int pass = 1; pass <= style.passes; ++pass) {
    ReopenDataChannel(fileChannel);
    SendGraphicsCommand(fileChannel, style.graphicsMode, style.bytesPerColumn * dumpWidth);
    line.clear();
    for (int c = 0; c < dumpWidth; ++c) {
      const std::uint8_t pins = OverlapColumn(c, overlapPending);
      line.push_back(pins);
      for (int copy = 1; copy < style.bytesPerColumn; ++copy)
        line.push_back(style.zeroPadded ? 0 : pins);
    }
    WriteBytes(fileChannel, line);
    if (printOption == '7') overlapPending = true;
    Send(fileChannel, {ESC, '3', 1});
    WriteLineEnd(fileChannel);
    CloseFile(fileChannel);
  }
  for (int c = 0; c < dumpWidth; ++c) previousBottomPin[c] = bottomPin[c];
  // The passes moved the paper by 1/216 inch each; the feed completes 8/72 or 7/72 inch.
  const int bandFeed = printOption == '8' ? 24 : 21;
  PrinterWrite({ESC, 'J', static_cast<std::uint8_t>(bandFeed - style.passes)});
}

// Style 4: one pass, the line spacing of the band set on the data channel, which stays open.
void PrintBandOnce(const StyleSpec& style, char printOption, int dumpWidth, int fileChannel,
                   bool& overlapPending, std::vector<std::uint8_t>& line) {
  ReopenDataChannel(fileChannel);
  Send(fileChannel, {ESC, 'A', static_cast<std::uint8_t>(printOption == '8' ? 8 : 7)});
  SendGraphicsCommand(fileChannel, style.graphicsMode, dumpWidth);
  line.clear();
  for (int c = 0; c < dumpWidth; ++c) {
    line.push_back(OverlapColumn(c, overlapPending));
    previousBottomPin[c] = bottomPin[c];
  }
  WriteBytes(fileChannel, line);
  if (printOption == '7') overlapPending = true;
  WriteLineEnd(fileChannel);
}

void PrintBlankBand(char printOption) {
  PrinterWrite({ESC, '@'});
  if (printOption == '7')
    PrinterWrite({ESC, '1'});
  else
    PrinterWrite({ESC, 'A', 8});
  PrinterLineEnd();
}

}  // namespace

void PrintScreenBands(int x, int y, char printStyle, char printOption, int fileChannel) {
  const StyleSpec& style = Style(printStyle);
  const int dumpWidth = x + 1;
  const int byteColumns = (dumpWidth + 7) / 8;
  int rowsLeft = y;
  std::int32_t bandStart = 0;
  bool overlapPending = false;
  std::vector<std::uint8_t> line;
  line.reserve(3 * dumpWidth);
  do {
    const int last = rowsLeft >= 7 ? 7 : rowsLeft;
    rowsLeft -= BAND_ROWS;
    const bool printed = ReadBand(bandStart, last, byteColumns);
    bandStart += BAND_BYTES;
    if (!printed) {
      PrintBlankBand(printOption);
      overlapPending = false;
    } else if (style.passes == 1) {
      PrintBandOnce(style, printOption, dumpWidth, fileChannel, overlapPending, line);
    } else {
      PrintBandInPasses(style, printOption, dumpWidth, fileChannel, overlapPending, line);
    }
  } while (bandStart < SCREEN_IMAGE_BYTES && rowsLeft >= 0);
}
