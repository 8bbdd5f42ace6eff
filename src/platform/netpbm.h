#pragma once
// Netpbm pictures: the one PBM writer (raw P4), and a reader of PBM, PGM and PPM, plain and raw.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/grey_image.h"

// A raw P4 file of a 1-bit picture whose rows of ceil(width / 8) bytes (leftmost pixel in bit 7,
// a set bit black) lie stride bytes apart.
std::vector<std::uint8_t> EncodePbm(int width, int height, const std::uint8_t* rows,
                                    std::size_t stride);

// P1..P6 as a grey picture: a PBM's set bit is black (0), its clear bit white (255); PGM and PPM
// samples are scaled from their maxval to 0..255, colour by luma. Returns false with the reason
// in problem for anything else or a file that ends early.
bool DecodeNetpbm(std::span<const std::uint8_t> bytes, GreyImage& image, std::string& problem);
