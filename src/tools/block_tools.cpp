#include "tools/block_tools.h"

#include <cstdint>
#include <vector>

#include "machine/screen.h"

namespace {

struct Point {
  int x;
  int y;
};

// Transfers the set pixels of the block to destination(sx, sy) as if the block were read whole
// first: the pixels are read from a copy of the screen taken before anything changes, then
// (with clearSource) every set pixel of the block is cleared, then every destination is set.
template <class Destination>
void TransferBlock(int x1, int y1, int x2, int y2, bool clearSource, Destination destination) {
  if (x1 > x2 || y1 > y2) return;  // corners not in order: no block
  const std::vector<std::uint8_t> before(screenBitmap, screenBitmap + SCREEN_BYTES);
  const auto wasSet = [&before](int sx, int sy) {
    return OnScreen(sx, sy) && ((before[sy * BYTES_PER_ROW + (sx >> 3)] << (sx & 7)) & 0x80) != 0;
  };
  if (clearSource)
    for (int sy = y1; sy <= y2; ++sy)
      for (int sx = x1; sx <= x2; ++sx)
        if (wasSet(sx, sy)) ClearPixel(sx, sy);
  for (int sy = y1; sy <= y2; ++sy)
    for (int sx = x1; sx <= x2; ++sx)
      if (wasSet(sx, sy)) {
        const Point d = destination(sx, sy);
        SetPixel(d.x, d.y);
      }
}

}  // namespace

void ShiftBlock(int x1, int y1, int x2, int y2, int newX, int newY, bool clearSource) {
  if (newX == x1 && newY == y1) return;
  const int offsetX = newX - x1, offsetY = newY - y1;
  TransferBlock(x1, y1, x2, y2, clearSource, [=](int sx, int sy) {
    return Point{sx + offsetX, sy + offsetY};
  });
}

void MirrorBlock(int x1, int y1, int x2, int y2, int newX, int newY) {
  TransferBlock(x1, y1, x2, y2, false, [=](int sx, int sy) {
    return Point{newX + (x2 - sx), newY + (sy - y1)};
  });
}

void TurnBlock(int x1, int y1, int x2, int y2, int newX, int newY, bool eraseOld, int direction) {
  if (direction == TURN_BOTTOM_TO_TOP) {
    TransferBlock(x1, y1, x2, y2, eraseOld, [=](int sx, int sy) {
      return Point{newX + (sy - y1), newY + (x2 - sx)};
    });
  } else {
    TransferBlock(x1, y1, x2, y2, eraseOld, [=](int sx, int sy) {
      return Point{newX + (y2 - sy), newY + (sx - x1)};
    });
  }
}
