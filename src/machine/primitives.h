#pragma once
// Lines, circles, ellipses and arcs drawn straight into the screen bitmap.
#include <cstdint>
#include <span>

// Hands each pixel of the line from (x1, y1) to (x2, y2) to visit, in the order DrawLine sets
// them: from the end with the smaller x (then the smaller y), so that both orders of the ends
// give the same pixels.
template <class Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    const int x = x1, y = y1;
    x1 = x2;
    y1 = y2;
    x2 = x;
    y2 = y;
  }
  const int dx = x2 - x1, dy = y2 < y1 ? y1 - y2 : y2 - y1, sy = y2 < y1 ? -1 : 1;
  int err = dx - dy;
  for (int x = x1, y = y1;;) {
    visit(x, y);
    if (x == x2 && y == y2) return;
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

// Pixels off the screen are skipped, which cuts the line at the border.
void DrawLine(int x1, int y1, int x2, int y2, int colour);
void DrawCircle(int cx, int cy, int radius, int colour);
void DrawEllipse(int cx, int cy, int radius, int colour, float aspect);
void DrawArc(int cx, int cy, int radius, int colour, float startAngle, float endAngle);
