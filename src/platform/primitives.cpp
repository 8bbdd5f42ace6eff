#include "platform/primitives.h"

#include <cstdlib>
#include <utility>

#include "platform/screen.h"

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  // Walk from the end with the smaller x (then the smaller y), so that both orders of the ends
  // give the same pixels.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1, dy = std::abs(y2 - y1), sy = y2 < y1 ? -1 : 1;
  int err = dx - dy;
  for (int x = x1, y = y1;;) {
    if (colour)
      SetPixel(x, y);
    else
      ClearPixel(x, y);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      ++x;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// Not built yet.
void DrawCircle(int, int, int, int) {}
void DrawEllipse(int, int, int, int, float) {}
void DrawArc(int, int, int, int, float, float) {}
void FillRegion(int, int, std::span<const std::uint8_t>) {}
