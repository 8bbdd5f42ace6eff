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
  RGB8,      // three bytes a pixel
};

// The PNG file of an image whose rows lie top to bottom, stride bytes apart; empty when libpng
// fails. palette: red, green, blue of each colour of PALETTE1.
std::vector<std::uint8_t> EncodePng(int width, int height, PngKind kind, const std::uint8_t* rows,
                                    std::size_t stride, std::span<const std::uint8_t> palette = {});
