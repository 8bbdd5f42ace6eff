#pragma once
// A busy picture in the drawing area of the screen: every band of a dump printed, with dots on
// every row.
#include <cstdint>

#include "machine/screen.h"

inline void BusyPicture() {
  for (int i = 0; i < SCREEN_IMAGE_BYTES; ++i)
    screenBitmap[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 7));
}
