// The page has no paper destination: its printer is LPT1.PRN, whose sheets the page shows
// beside the canvas and encodes itself, so "pdf:" and "png:" name no destination there.
#include "platform/paper_printer.h"

void SetPaperJobReader(PaperJobReader) {}

bool IsPaperDestination(const std::string&) {
  return false;
}

void SelectPaperDestination(const std::string&) {}

bool PaperDestinationSelected() {
  return false;
}

int OpenPaper() {
  return 0;
}

int SendToPaper(std::span<const std::uint8_t>) {
  return 0;
}

int EndPaperJob() {
  return 0;
}
