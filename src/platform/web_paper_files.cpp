// The page writes no paper files: its printer is LPT1.PRN, whose sheets the page shows beside
// the canvas and encodes itself. A "pdf:" or "png:" destination is never chosen there.
#include "machine/errors.h"
#include "platform/paper.h"

int WritePaperFiles(PaperFormat, const std::string&, std::span<const PaperSheet>, const PaperSize&,
                    int, std::size_t) {
  return ERR_DEVICE_UNAVAILABLE;
}
