#include "dialogue/pick_point.h"

#include "dialogue/colours.h"
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/screen.h"

PickResult PickPoint(int& x, int& y, int& leftTravel, int& rightTravel, int& downTravel,
                     int& upTravel) {
  int pickFast = 1;
  for (;;) {
    ShowCursorStatus(x, y, PEN_SAFE, pickFast);
    const KeyToken key = PollKey();
    if (key.Empty()) continue;
    if (key == KEY_ENTER) return PICK_CONFIRMED;
    if (key == KEY_ESC) {
      PutSprite(x, y);
      return PICK_CANCELLED;
    }
    if (key == KEY_TAB) {
      pickFast = 1 - pickFast;
      continue;
    }
    if (key == KEY_CTRL_F1) {
      CycleBackgroundColour();
      continue;
    }
    const int oldX = x, oldY = y;
    if (key == KEY_LEFT) {
      if (pickFast == 1 && x - 7 >= 0) x -= 7;
      if (x - 1 >= 0) x -= 1;
      leftTravel -= oldX - x;
    } else if (key == KEY_RIGHT) {
      if (pickFast == 1 && x + 7 <= CURSOR_MAX_X) x += 7;
      if (x + 1 <= CURSOR_MAX_X) x += 1;
      rightTravel += x - oldX;
    } else if (key == KEY_UP) {
      if (pickFast == 1 && y - 7 >= 0) y -= 7;
      if (y - 1 >= 0) y -= 1;
      upTravel -= oldY - y;
    } else if (key == KEY_DOWN) {
      if (pickFast == 1 && y + 7 <= CURSOR_MAX_Y) y += 7;
      if (y + 1 <= CURSOR_MAX_Y) y += 1;
      downTravel += y - oldY;
    } else if (key == KEY_HOME) {
      leftTravel -= x;
      x = 0;
    } else if (key == KEY_END) {
      rightTravel += CURSOR_MAX_X - x;
      x = CURSOR_MAX_X;
    } else if (key == KEY_PGUP) {
      upTravel -= y;
      y = 0;
    } else if (key == KEY_PGDN) {
      downTravel += CURSOR_MAX_Y - y;
      y = CURSOR_MAX_Y;
    } else if (key == KEY_CTRL_HOME) {
      upTravel -= y;
      leftTravel -= x;
      x = 0;
      y = 0;
    } else if (key == KEY_CTRL_END) {
      downTravel += CURSOR_MAX_Y - y;
      rightTravel += CURSOR_MAX_X - x;
      x = CURSOR_MAX_X;
      y = CURSOR_MAX_Y;
    } else {
      continue;  // any other key is ignored
    }
    PutSprite(oldX, oldY);
    PutSprite(x, y);
  }
}
