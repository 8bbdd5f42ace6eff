// A printer byte stream read by the virtual 9-pin printer and put on paper: the input is the
// stream, read onto Letter and A4 sheets; the first sheet is inked at a low resolution.
#include <cstddef>
#include <cstdint>
#include <span>

#include "printer/escp_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> stream(data, size);
  for (const PaperSize& paper : {PAPER_LETTER, PAPER_A4}) {
    bool first = true;
    const EscpReport report = InterpretEscp(stream, paper, [&](const PaperSheet& sheet) {
      if (first) InkSheet(sheet, paper, 72);
      first = false;
      return true;
    });
    DescribeEscpReport(report);
  }
  return 0;
}
