#include "machine/primitives.h"

#include <cmath>

#include "machine/screen.h"

namespace {

void PlotColour(int x, int y, int colour) {
  if (colour)
    SetPixel(x, y);
  else
    ClearPixel(x, y);
}

// The ratio k/256 (k <= 256) by which an ellipse shortens one of its offsets.
int AspectNumerator(float aspect) {
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) return 256;  // never passed; a true circle
  const float scaled = aspect <= 1.0f ? aspect * 256.0f : 256.0f / aspect;
  return static_cast<int>(std::lround(scaled));
}

int ScaleOffset(int offset, int k) {
  return (offset * k + 128) / 256;
}

// Walks the midpoint circle of the radius and hands each step's offsets (x <= y) to visit.
template <class Visit>
void WalkCircle(int radius, Visit visit) {
  int x = 0, y = radius, d = 1 - radius;
  for (;;) {
    visit(x, y);
    if (x >= y) return;
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

constexpr double HALF_PI = 1.5707963267948966;

// The arc position of an angle: the nearest axis position plus or minus the offset across it.
int ArcPosition(float angle, int radius, int eighth) {
  const double a = angle;
  const int axis = static_cast<int>(std::floor(a / HALF_PI + 0.5));
  const double across = axis % 2 == 0 ? std::fabs(std::sin(a)) : std::fabs(std::cos(a));
  const double offset = radius * across;
  const double axisPosition = 2.0 * eighth * axis;
  return static_cast<int>(
      std::lround(a < axis * HALF_PI ? axisPosition - offset : axisPosition + offset));
}

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  WalkLine(x1, y1, x2, y2, [colour](int x, int y) { PlotColour(x, y, colour); });
}

void DrawCircle(int cx, int cy, int radius, int colour) {
  DrawEllipse(cx, cy, radius, colour, 1);
}

void DrawEllipse(int cx, int cy, int radius, int colour, float aspect) {
  const int k = AspectNumerator(aspect);
  const bool wide = aspect <= 1.0f || !(aspect > 0.0f);
  WalkCircle(radius, [&](int x, int y) {
    // The eight points of the step: (a, b) is each point's horizontal and vertical offset.
    const int pairs[2][2] = {{x, y}, {y, x}};
    for (const auto& pair : pairs) {
      const int h = wide ? pair[0] : ScaleOffset(pair[0], k);
      const int v = wide ? ScaleOffset(pair[1], k) : pair[1];
      PlotColour(cx + h, cy - v, colour);
      PlotColour(cx - h, cy - v, colour);
      PlotColour(cx + h, cy + v, colour);
      PlotColour(cx - h, cy + v, colour);
    }
  });
}

void DrawArc(int cx, int cy, int radius, int colour, float startAngle, float endAngle) {
  const int eighth = static_cast<int>(std::lround(radius * 0.70710677f));
  const int s = ArcPosition(startAngle, radius, eighth);
  const int e = ArcPosition(endAngle, radius, eighth);
  auto plot = [&](int px, int py, int position) {
    const bool inArc = e >= s ? position >= s && position <= e : position >= s || position <= e;
    if (inArc) PlotColour(px, py, colour);
  };
  const int l = eighth;
  WalkCircle(radius, [&](int x, int y) {
    plot(cx + y, cy - x, x);          // above 3 o'clock
    plot(cx + x, cy - y, 2 * l - x);  // right of 12 o'clock
    plot(cx - x, cy - y, 2 * l + x);  // left of 12 o'clock
    plot(cx - y, cy - x, 4 * l - x);  // above 9 o'clock
    plot(cx - y, cy + x, 4 * l + x);  // below 9 o'clock
    plot(cx - x, cy + y, 6 * l - x);  // left of 6 o'clock
    plot(cx + x, cy + y, 6 * l + x);  // right of 6 o'clock
    plot(cx + y, cy + x, 8 * l - x);  // below 3 o'clock, counting back from the end of the turn
  });
}
