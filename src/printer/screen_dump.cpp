#include "printer/screen_dump.h"

#include <cstring>

#include "dialogue/globals.h"
#include "dialogue/pick_point.h"
#include "dialogue/status_line.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "machine/view.h"
#include "platform/printer.h"
#include "printer/band_printing.h"

namespace {

// Ends the printer job however the dump is left (Esc, a restart after a printer error, the end
// of the program), so that a command destination never outlives its dump.
class PrinterJob {
 public:
  PrinterJob() = default;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  ~PrinterJob() { EndPrinterJob(); }
  // The normal end: a command that failed is reported like a failed write.
  void End() {
    RunStep([] { return EndPrinterJob(); });
  }
};

int Ask(const char* question, const char* allowed) {
  AskQuestion(question);
  return WaitAnswer(allowed);
}

}  // namespace

void DumpScreenToPrinter(int& x, int& y, int& fileChannel) {
  PrinterJob job;
  PrinterWrite({27, 64});
  const int fresh =
      Ask(" HAVE YOU JUST TURNED THE PRINTER ON and/or MOVED THE PRINTER KNOB ?"
          "  y / n",
          "YN");
  if (fresh == ANSWER_ESC) return;
  if (fresh == 'Y') {
    // A paper feed of 4/216 inch between two resets.
    PrinterWrite({27, 64});
    PrinterWrite({27, 51, 4});
    PrinterLineEnd();
    PrinterWrite({27, 64});
  }
  const int printStyle =
      Ask(" 1=Condensed   3=HorBold   4=CRTDump   5=VertBold   6=SuperBold", "13456");
  if (printStyle == ANSWER_ESC) return;
  const int printOption = Ask(" (7)=Adjust for Circles     (8)=Screen Duplication", "78");
  if (printOption == ANSWER_ESC) return;
  ClearStatusLine();
  StatusPrompt();
  WriteText(" Mark Lower-Right-Corner..<enter>");
  PutSprite(x, y);
  MarkFromAnchor(MarkShape::RECTANGLE, 0, 0);
  int leftTravel = 0, rightTravel = 0, downTravel = 0, upTravel = 0;
  const PickResult picked = PickPoint(x, y, leftTravel, rightTravel, downTravel, upTravel);
  ClearViewMarks();
  if (picked == PICK_CANCELLED) return;
  ClearStatusLine();
  PutSprite(x, y);
  PrintScreenBands(x, y, static_cast<char>(printStyle), static_cast<char>(printOption),
                   fileChannel);
  PrinterWrite({27, 64});
  Beep();
  job.End();
}
