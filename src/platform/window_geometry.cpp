/*
 * Computes the window's scale and the screen's centred place in it, using truncating integer
 * division.
 */
#include "platform/window_geometry.h"

#include <algorithm>

int FittingScale(int requested, int usableWidth, int usableHeight, int frameHeight,
                 int contentWidth) {
  const int fits =
      std::min(usableWidth / contentWidth, (usableHeight - frameHeight) / MINIMUM_WINDOW_HEIGHT);
  const int scale = requested > 0 ? std::min(requested, fits) : fits;
  // On too small a desktop fits is 0 or even negative.
  return std::max(scale, 1);
}

ScreenPlace LetterboxPlace(int areaWidth, int areaHeight, int width, int height) {
  const int scale = std::min(areaWidth / width, areaHeight / height);
  int w = width * scale, h = height * scale;
  if (scale == 0) {
    // A 640x480 screen in a 600x480 area: w = min(600, 640) = 600, h = 450, placed at (0, 15).
    w = std::min(areaWidth, areaHeight * width / height);
    h = w * height / width;
  }
  return ScreenPlace{(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}
