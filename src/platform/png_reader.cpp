#include "platform/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// Everything the decoding allocates, kept outside the frame that libpng's errors jump back to,
// so that no object of that frame is skipped by the jump.
struct Decoding {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  std::string message;
  std::vector<std::uint8_t> samples;  // 8-bit grey, grey + alpha, RGB or RGBA
  std::vector<png_bytep> rows;        // into samples
  int width = 0, height = 0, channels = 0;
};

void ReadFromMemory(png_structp png, png_bytep into, png_size_t length) {
  auto* d = static_cast<Decoding*>(png_get_io_ptr(png));
  if (d->bytes.size() - d->at < length) png_error(png, "the file ends early");
  std::memcpy(into, d->bytes.data() + d->at, length);
  d->at += length;
}

void KeepError(png_structp png, png_const_charp message) {
  auto* d = static_cast<Decoding*>(png_get_error_ptr(png));
  d->message = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Every kind of PNG becomes 8-bit samples: low depths are widened, palettes expanded to RGB,
// a transparent colour or palette entry to an alpha channel, and 16-bit samples scaled.
bool Decode(Decoding* d) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, KeepError, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, d, ReadFromMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (static_cast<long long>(width) * height > MAX_IMAGE_PIXELS)
    png_error(png, "the picture is too large");
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  d->width = static_cast<int>(width);
  d->height = static_cast<int>(height);
  d->channels = png_get_channels(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  d->samples.resize(rowBytes * height);
  d->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) d->rows[y] = d->samples.data() + y * rowBytes;
  png_read_image(png, d->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, GreyImage& image, std::string& problem) {
  image = GreyImage{};
  Decoding d;
  d.bytes = bytes;
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    problem = "not a PNG file";
    return false;
  }
  if (!Decode(&d)) {
    problem = "a damaged PNG file (" + d.message + ")";
    return false;
  }
  image.width = d.width;
  image.height = d.height;
  image.grey.resize(static_cast<std::size_t>(d.width) * d.height);
  const bool colour = d.channels >= 3, alpha = d.channels % 2 == 0;
  for (std::size_t i = 0; i < image.grey.size(); ++i) {
    const std::uint8_t* p = &d.samples[i * d.channels];
    const int grey = colour ? Luma(p[0], p[1], p[2]) : p[0];
    image.grey[i] = OverWhite(grey, alpha ? p[d.channels - 1] : 255);
  }
  return true;
}
