#include "tools/block_tools.h"

#include "platform/screen.h"
#include "platform/text.h"
#include "shell/globals.h"
#include "shell/status_line.h"
#include "tools/pick_point.h"
#include "tools/tool_dialogue.h"

namespace {

constexpr int ESC = 27;

// Scans the block column by column (right to left when rightToLeft), each column row by row
// (bottom to top when bottomToTop), and transfers every set pixel to destination(sx, sy): the
// source is cleared first when clearSource, then the destination is set.
template <class Destination>
void TransferBlock(int x1, int y1, int x2, int y2, bool rightToLeft, bool bottomToTop,
                   bool clearSource, Destination destination) {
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

void RunBlockAction(int action, int x1, int y1, int x2, int y2, int& x, int& y, int& leftTravel,
                    int& rightTravel, int& downTravel, int& upTravel) {
  WriteStatusPrompt(" Top Left Corner NEW POS.. <enter>");
  // The travel values go on from the second marking; only the cancel mark is looked at.
  PickPoint(x, y, leftTravel, rightTravel, downTravel, upTravel);
  if (leftTravel == PICK_CANCELLED) return;
  PutSprite(x, y);
  const int newX = x, newY = y;
  WriteStatusPrompt(" Please Wait");
  if (action == 'R' || action == 'C') {
    if (newX == x1 && newY == y1) return;  // nothing to do
    ShiftBlock(x1, y1, x2, y2, newX, newY, action == 'R');
  } else if (action == 'M') {
    MirrorBlock(x1, y1, x2, y2, newX, newY);
  } else if (action == 'T') {
    WriteStatusPrompt(" 1=erase orig block    2=leave orig block");
    const int erase = WaitChoice("12");
    if (erase == ESC) return;
    WriteStatusPrompt(" 1 = print bottom to top     2 = print top to bottom");
    const int direction = WaitChoice("12");
    if (direction == ESC) return;
    ClearStatusLine();  // blank while the block is turned
    TurnBlock(x1, y1, x2, y2, newX, newY, erase == '1',
              direction == '1' ? TURN_BOTTOM_TO_TOP : TURN_TOP_TO_BOTTOM);
  }
  ClearRightMargin();
}
