/*
 * Gathers the text screen into one block of printer bytes, sends it as a single job and, when
 * sending or ending the job gives an error number, borrows the bottom row to show the message.
 * Everything happens within one call, reading and patching the shared textScreen in place.
 */
#include "app/print_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/error_handler.h"
#include "dialogue/globals.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "platform/printer.h"

namespace {

constexpr std::uint8_t CARRIAGE_RETURN = 13;
constexpr std::uint8_t LINE_FEED = 10;
constexpr std::uint8_t FORM_FEED = 12;

// A cell holding 0 counts as a space, but only at the end of a row: a 0 between letters is still
// sent.
bool Blank(std::uint8_t code) {
  return code == ' ' || code == 0;
}

std::vector<std::uint8_t> TextScreenPrintout() {
  std::vector<std::uint8_t> bytes;
  for (const auto& row : textScreen) {
    // A row holding only AB gives length 2 and the bytes A, B, 13, 10; an empty row gives just 13,
    // 10.
    int length = TEXT_COLUMNS;
    while (length > 0 && Blank(row[length - 1])) --length;
    bytes.insert(bytes.end(), row, row + length);
    bytes.push_back(CARRIAGE_RETURN);
    bytes.push_back(LINE_FEED);
  }
  bytes.push_back(FORM_FEED);
  return bytes;
}

// The message on the bottom row until a key; the row and the text cursor stay as they were.
void ShowPrintFailure(int number) {
  const char* message = ErrorMessage(number);
  // A number without a message of its own is shown as a device fault, so that strlen below never
  // gets null.
  if (!message) message = ErrorMessage(ERR_DEVICE_FAULT);
  std::uint8_t* bottom = textScreen[TEXT_SCREEN_ROWS - 1];
  std::uint8_t kept[TEXT_COLUMNS];
  std::memcpy(kept, bottom, TEXT_COLUMNS);
  std::memset(bottom, ' ', TEXT_COLUMNS);
  std::memcpy(bottom, message, std::min<std::size_t>(std::strlen(message), TEXT_COLUMNS));
  MarkScreenChanged();
  if (globals.soundOn) Beep();
  WaitWholeKey();
  std::memcpy(bottom, kept, TEXT_COLUMNS);
  MarkScreenChanged();
}

}  // namespace

void PrintTextScreen() {
  static bool serving = false;  // Print Screen while a failure is shown does nothing
  if (graphicsScreen || serving) return;
  serving = true;
  int number = PrinterSend(TextScreenPrintout());
  const int ended = EndPrinterJob();
  // The job is ended even when sending failed, and the first error wins.
  if (number == 0) number = ended;
  if (number != 0) ShowPrintFailure(number);
  serving = false;
}
