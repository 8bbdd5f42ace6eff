#pragma once
// A picture read from an image file: one byte a pixel, 0 black to 255 white, rows top to
// bottom, width bytes apart.
#include <cstdint>
#include <vector>

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;
};

// The largest picture the readers take (width x height); more is refused before it is held.
constexpr long long MAX_IMAGE_PIXELS = 1LL << 25;

// The grey of a colour of 8-bit samples: (299 red + 587 green + 114 blue) / 1000, rounded.
inline std::uint8_t Luma(int red, int green, int blue) {
  return static_cast<std::uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

// A grey with its alpha (0 transparent .. 255 opaque) composed over white, rounded.
inline std::uint8_t OverWhite(int grey, int alpha) {
  return static_cast<std::uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
}
