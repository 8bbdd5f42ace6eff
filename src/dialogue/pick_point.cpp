#include "dialogue/pick_point.h"

#include "dialogue/colours.h"
#include "dialogue/cursor_step.h"
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/screen.h"

PickResult PickPoint(int& x, int& y, int& leftTravel, int& rightTravel, int& downTravel,
                     int& upTravel) {
  MoveSpeed pickFast = MoveSpeed::FAST;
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
      pickFast = Toggled(pickFast);
      continue;
    }
    if (key == KEY_CTRL_F1) {
      CycleBackgroundColour();
      continue;
    }
    const int oldX = x, oldY = y;
    if (key == KEY_LEFT) {
      StepCoordinate(x, -1, CURSOR_MAX_X, pickFast, StepEdge::SKIP);
      leftTravel -= oldX - x;
    } else if (key == KEY_RIGHT) {
      StepCoordinate(x, 1, CURSOR_MAX_X, pickFast, StepEdge::SKIP);
      rightTravel += x - oldX;
    } else if (key == KEY_UP) {
      StepCoordinate(y, -1, CURSOR_MAX_Y, pickFast, StepEdge::SKIP);
      upTravel -= oldY - y;
    } else if (key == KEY_DOWN) {
      StepCoordinate(y, 1, CURSOR_MAX_Y, pickFast, StepEdge::SKIP);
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
