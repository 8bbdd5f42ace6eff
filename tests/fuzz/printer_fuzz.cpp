// A printer byte stream read by the virtual 9-pin printer and put on paper: the input is the
// stream, read onto Letter and A4 sheets; the first sheet is inked at a low resolution.
#include <cstddef>
#include <cstdint>
#include <span>

#include "printer/escp_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> stream(data, size);
  for (const PaperSize& paper : {PAPER_LETTER, PAPER_A4}) {
    const EscpPrint print = InterpretEscp(stream, paper);
    DescribeEscpReport(print.report);
    if (!print.sheets.empty()) InkSheet(print.sheets.front(), paper, 72);
  }
  return 0;
}
