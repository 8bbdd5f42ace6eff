#include "tools/block_tools.h"

#include "machine/screen.h"

namespace {

// Scans the block column by column (right to left when rightToLeft), each column row by row
// (bottom to top when bottomToTop), and transfers every set pixel to destination(sx, sy): the
// source is cleared first when clearSource, then the destination is set.
template <class Destination>
void TransferBlock(int x1, int y1, int x2, int y2, bool rightToLeft, bool bottomToTop,
                   bool clearSource, Destination destination) {
  if (x1 > x2 || y1 > y2) return;  // corners not in order: no block
  const int columnStep = rightToLeft ? -1 : 1;
  const int rowStep = bottomToTop ? -1 : 1;
  const int firstColumn = rightToLeft ? x2 : x1;
  const int endColumn = (rightToLeft ? x1 : x2) + columnStep;
  const int firstRow = bottomToTop ? y2 : y1;
  const int endRow = (bottomToTop ? y1 : y2) + rowStep;
  for (int sx = firstColumn; sx != endColumn; sx += columnStep) {
    for (int sy = firstRow; sy != endRow; sy += rowStep) {
      if (ReadPixel(sx, sy) != 1) continue;
      if (clearSource) ClearPixel(sx, sy);
      const auto [dx, dy] = destination(sx, sy);
      SetPixel(dx, dy);
    }
  }
}

struct Point {
  int x;
  int y;
};

}  // namespace

void ShiftBlock(int x1, int y1, int x2, int y2, int newX, int newY, bool clearSource) {
  if (newX == x1 && newY == y1) return;
  const int offsetX = newX - x1, offsetY = newY - y1;
  const bool rightToLeft = newX >= x1;
  const bool bottomToTop = rightToLeft && newY >= y1;
  TransferBlock(x1, y1, x2, y2, rightToLeft, bottomToTop, clearSource, [=](int sx, int sy) {
    return Point{sx + offsetX, sy + offsetY};
  });
}

void MirrorBlock(int x1, int y1, int x2, int y2, int newX, int newY) {
  TransferBlock(x1, y1, x2, y2, false, false, false, [=](int sx, int sy) {
    return Point{newX + (x2 - sx), newY + (sy - y1)};
  });
}

void TurnBlock(int x1, int y1, int x2, int y2, int newX, int newY, bool eraseOld, int direction) {
  if (direction == TURN_BOTTOM_TO_TOP) {
    TransferBlock(x1, y1, x2, y2, false, false, eraseOld, [=](int sx, int sy) {
      return Point{newX + (sy - y1), newY + (x2 - sx)};
    });
  } else {
    TransferBlock(x1, y1, x2, y2, true, true, eraseOld, [=](int sx, int sy) {
      return Point{newX + (y2 - sy), newY + (sx - x1)};
    });
  }
}
