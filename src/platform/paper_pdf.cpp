// The PDF writer of the virtual printer's paper, through cairo: the module pdf.so, which the
// program loads when it first writes a PDF (platform/modules.h).
#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/pdf_module.h"

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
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

std::vector<std::uint8_t> CairoSheetsPdf(std::span<const PaperSheet> sheets, const PaperSize& paper,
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

}  // namespace

const PdfModule* SorvanePdfModule() {
  static constexpr PdfModule MODULE = {CairoSheetsPdf};
  return &MODULE;
}
