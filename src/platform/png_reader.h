#pragma once
// PNG files of every kind that libpng reads (palette, grey, RGB, with or without alpha, 1 to 16
// bits, interlaced) as a grey picture; alpha is composed over white.
#include <cstdint>
#include <span>
#include <string>

#include "platform/grey_image.h"

// Returns false with libpng's reason in problem when the bytes are no PNG file it can read.
bool DecodePng(std::span<const std::uint8_t> bytes, GreyImage& image, std::string& problem);
