/*
 * Encodes rows of pixels as a PNG in memory: libpng hands its output piece by piece to Append,
 * which adds it to the vector that EncodePng returns. The header, resolution, compression and
 * palette are set before png_write_info, and the rows follow. An error that libpng raises on the
 * way jumps back to the setjmp.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cmath>
#include <csetjmp>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, PngKind kind, const std::uint8_t* rows,
                                    std::size_t stride, const PngOptions& options) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // The bytes appended before the error are only part of a file, so they are dropped.
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, Append, Flush);
  const int depth = kind == PngKind::GREY1 || kind == PngKind::PALETTE1 ? 1 : 8;
  const int colour = kind == PngKind::RGBA8_OPAQUE ? PNG_COLOR_TYPE_RGB
                     : kind == PngKind::PALETTE1   ? PNG_COLOR_TYPE_PALETTE
                                                   : PNG_COLOR_TYPE_GRAY;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (options.pixelsPerInch > 0) {
    // PNG stores pixels per metre: 300 per inch is 300 / 0.0254, rounded to 11811.
    const auto perMetre = static_cast<png_uint_32>(std::lround(options.pixelsPerInch / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  if (options.fast) {
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_color colours[2] = {};
  if (kind == PngKind::PALETTE1) {
    // A colour that the palette does not give in full stays black: with 3 bytes only colour 0 is
    // set.
    for (std::size_t i = 0; i < 2 && 3 * i + 2 < options.palette.size(); ++i)
      colours[i] = {options.palette[3 * i], options.palette[3 * i + 1], options.palette[3 * i + 2]};
    png_set_PLTE(png, info, colours, 2);
  }
  png_write_info(png, info);
  // The header says RGB but the rows hold four bytes a pixel; this makes libpng skip the fourth.
  if (kind == PngKind::RGBA8_OPAQUE) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rows + static_cast<std::size_t>(y) * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
