// The outputs of the virtual printer: PNG pages through the one PNG encoder, and PDF through
// cairo, each page the inked sheet laid at the paper's true size.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cctype>
#include <cstring>

#include "machine/errors.h"
#include "platform/paper.h"
#include "platform/png_writer.h"
#include "platform/replace_files.h"

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

bool EndsWith(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i])
      return false;
  return true;
}

// Lays one inked sheet on the current PDF page: black through a mask of the ink, over the part
// of the sheet that has ink on it.
bool DrawSheet(cairo_t* cr, const InkedSheet& inked) {
  const int left = inked.ink.left, top = inked.ink.top;
  const int width = inked.ink.right - left, height = inked.ink.bottom - top;
  if (width <= 0 || height <= 0) return true;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return false;
  }
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* grey =
        inked.image.grey.data() + static_cast<std::size_t>(top + y) * inked.image.width + left;
    unsigned char* out = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) out[x] = static_cast<unsigned char>(255 - grey[x]);
  }
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_scale(cr, 72.0 / inked.dpi, 72.0 / inked.dpi);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  cairo_matrix_t place;
  cairo_matrix_init_translate(&place, -left, -top);
  cairo_pattern_set_matrix(pattern, &place);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<std::uint8_t> SheetPng(const PaperSheet& sheet, const PaperSize& paper, int dpi) {
  const InkedSheet inked = InkSheet(sheet, paper, dpi);
  return EncodePng(inked.image.width, inked.image.height, PngKind::GREY8, inked.image.grey.data(),
                   static_cast<std::size_t>(inked.image.width),
                   {.pixelsPerInch = inked.dpi, .fast = true, .palette = {}});
}

std::vector<std::uint8_t> SheetsPdf(std::span<const PaperSheet> sheets, const PaperSize& paper,
                                    int dpi) {
  std::vector<std::uint8_t> out;
  const double width = paper.width * 72.0 / UNITS_ACROSS;
  const double length = paper.length * 72.0 / UNITS_DOWN;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &out, width, length);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "SORVANE");
  cairo_t* cr = cairo_create(surface);
  bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  for (const PaperSheet& sheet : sheets) {
    if (!ok) break;
    ok = DrawSheet(cr, InkSheet(sheet, paper, dpi));
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) out.clear();
  return out;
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
