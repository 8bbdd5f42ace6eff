// The outputs of the virtual printer: PNG pages through the one PNG encoder, and PDF through
// the PDF writer's module.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "machine/errors.h"
#include "platform/modules.h"
#include "platform/paper.h"
#include "platform/pdf_module.h"
#include "platform/png_writer.h"
#include "platform/replace_files.h"

namespace {

const PdfModule* pdfWriter = nullptr;

bool EndsWith(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i])
      return false;
  return true;
}

}  // namespace

std::vector<std::uint8_t> SheetPng(const PaperSheet& sheet, const PaperSize& paper, int dpi) {
  const InkedSheet inked = InkSheet(sheet, paper, dpi);
  return EncodePng(inked.image.width, inked.image.height, PngKind::GREY8, inked.image.grey.data(),
                   static_cast<std::size_t>(inked.image.width),
                   {.pixelsPerInch = inked.dpi, .fast = true, .palette = {}});
}

bool LoadPdfWriter(std::string& error) {
  if (!pdfWriter)
    pdfWriter = SorvanePdfModule ? SorvanePdfModule()
                                 : LoadModule<PdfModule>("pdf", PDF_MODULE_ENTRY, error);
  return pdfWriter != nullptr;
}

std::vector<std::uint8_t> SheetsPdf(std::span<const PaperSheet> sheets, const PaperSize& paper,
                                    int dpi) {
  static std::string error;
  if (!pdfWriter && error.empty() && !LoadPdfWriter(error))
    std::fprintf(stderr, "sorvane: %s\n", error.c_str());
  return pdfWriter ? pdfWriter->sheetsPdf(sheets, paper, dpi) : std::vector<std::uint8_t>();
}

bool PaperFormatOfName(const std::string& path, PaperFormat& format) {
  if (EndsWith(path, ".pdf")) {
    format = PaperFormat::PDF;
    return true;
  }
  if (EndsWith(path, ".png")) {
    format = PaperFormat::PNG;
    return true;
  }
  return false;
}

std::string PngPagePath(const std::string& path, int page) {
  if (page <= 1) return path;
  const std::string base = EndsWith(path, ".png") ? path.substr(0, path.size() - 4) : path;
  return base + "-" + std::to_string(page) + ".png";
}

int WritePaperFiles(PaperFormat format, const std::string& path, std::span<const PaperSheet> sheets,
                    const PaperSize& paper, int dpi, std::size_t first) {
  std::vector<NewFile> files;
  if (format == PaperFormat::PDF) {
    files.push_back({path, SheetsPdf(sheets, paper, dpi)});
  } else {
    for (std::size_t i = first; i < sheets.size(); ++i)
      files.push_back(
          {PngPagePath(path, static_cast<int>(i) + 1), SheetPng(sheets[i], paper, dpi)});
  }
  for (const NewFile& f : files)
    if (f.bytes.empty()) return ERR_OUT_OF_MEMORY;
  return ReplaceFiles(files);
}
