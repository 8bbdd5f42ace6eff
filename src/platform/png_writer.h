#pragma once
// The one PNG encoder of the program: screen pictures, converted drawings and printed pages.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum class PngKind {
  GREY1,     // one bit a pixel, most significant bit first, 1 = white
  PALETTE1,  // one bit a pixel, most significant bit first, indices into two palette colours
  GREY8,     // one byte a pixel, 0 = black, 255 = white
  // Four bytes a pixel, red, green, blue and alpha as RenderScreen gives them; the alpha is
  // always opaque and left out of the file, which is RGB.
  RGBA8_OPAQUE,
};

struct PngOptions {
  int pixelsPerInch = 0;  // above 0: recorded as the image's resolution
  // The quickest compression, for large images that are mostly one grey (printed pages).
  bool fast = false;
  std::span<const std::uint8_t> palette;  // red, green, blue of each colour of PALETTE1
};

// The PNG file of an image whose rows lie top to bottom, stride bytes apart; empty when libpng
// fails.
std::vector<std::uint8_t> EncodePng(int width, int height, PngKind kind, const std::uint8_t* rows,
                                    std::size_t stride, const PngOptions& options = {});
