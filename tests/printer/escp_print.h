#pragma once
// The virtual printer on a whole stream with every sheet kept, for the short streams of the
// tests; the program hands each sheet on as it ends, through InterpretEscp's sink.
#include <cstdint>
#include <span>
#include <vector>

#include "printer/escp_interpreter.h"

struct EscpPrint {
  std::vector<PaperSheet> sheets;  // up to the last sheet with a dot on it
  EscpReport report;
};

inline EscpPrint InterpretEscp(std::span<const std::uint8_t> stream, const PaperSize& paper) {
  EscpPrint print;
  print.report = InterpretEscp(stream, paper, [&print](const PaperSheet& sheet) {
    print.sheets.push_back(sheet);
    return true;
  });
  return print;
}
