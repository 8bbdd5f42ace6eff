#pragma once
// What the PDF writer's module (pdf.so: paper_pdf.cpp and cairo) gives the program, which loads
// it when it first writes a PDF (platform/modules.h). paper.h says what SheetsPdf does.
#include "platform/paper.h"

struct PdfModule {
  std::vector<std::uint8_t> (*sheetsPdf)(std::span<const PaperSheet> sheets, const PaperSize& paper,
                                         int dpi);
};

// The module's entry, the one function it exports. A program that has paper_pdf.cpp linked in
// (a test) finds it there and loads no module: hence weak.
constexpr const char* PDF_MODULE_ENTRY = "SorvanePdfModule";
extern "C" const PdfModule* SorvanePdfModule() __attribute__((weak));
