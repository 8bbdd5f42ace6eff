#pragma once
// The printer bytes of a dump of the whole drawing area (632 x 472 pixels) in style 6 with
// option 7, of the picture that picture() draws.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "printer/band_printing.h"

inline std::vector<std::uint8_t> DumpStream(void (*picture)()) {
  picture();
  const std::string file = "/tmp/sorvane-bench-dump-" + std::to_string(getpid());
  SetPrinterDestination(file);
  PrintScreenBands(631, 471, '6', '7', 1);
  EndPrinterJob();
  SetPrinterDestination("/dev/null");
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  std::remove(file.c_str());
  return bytes;
}
