#pragma once
// PNG files of every kind that libpng reads (palette, grey, RGB, with or without alpha, 1 to 16
// bits, interlaced) as a grey picture: colour by luma, 16-bit samples scaled to 8 bits, alpha
// composed over white. The samples are taken as they are, without gamma correction.
#include <cstdint>
#include <span>
#include <string>

#include "platform/grey_image.h"

// Returns false with the reason (libpng's, for a damaged file) in problem.
bool DecodePng(std::span<const std::uint8_t> bytes, GreyImage& image, std::string& problem);
