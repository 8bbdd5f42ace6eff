#include "dialogue/pick_point.h"

#include "dialogue/colours.h"
#include "dialogue/cursor_step.h"
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/screen.h"

namespace {

// How a cursor key moves the cursor along an axis: an arrow-key step or a jump to the end.
enum class Move { STEP, JUMP };

// A cursor key: its move, towards which end of each axis (-1 the low end, 1 the high end, 0
// the axis stays).
struct CursorKey {
  KeyToken key;
  Move move;
  int dx, dy;
};

constexpr CursorKey CURSOR_KEYS[] = {
    {KEY_LEFT, Move::STEP, -1, 0},       {KEY_RIGHT, Move::STEP, 1, 0},
    {KEY_UP, Move::STEP, 0, -1},         {KEY_DOWN, Move::STEP, 0, 1},
    {KEY_HOME, Move::JUMP, -1, 0},       {KEY_END, Move::JUMP, 1, 0},
    {KEY_PGUP, Move::JUMP, 0, -1},       {KEY_PGDN, Move::JUMP, 0, 1},
    {KEY_CTRL_HOME, Move::JUMP, -1, -1}, {KEY_CTRL_END, Move::JUMP, 1, 1},
};

const CursorKey* CursorKeyOf(KeyToken key) {
  for (const CursorKey& row : CURSOR_KEYS)
    if (row.key == key) return &row;
  return nullptr;
}

// Moves one coordinate towards the end of its axis that the direction names and adds the pixels
// moved to the travel of that direction: lowTravel gains the (negative) moves towards 0,
// highTravel those towards the limit. The step skips a part that would pass the end.
void MoveAxis(Move move, int direction, int limit, MoveSpeed speed, int& coordinate, int& lowTravel,
              int& highTravel) {
  if (direction == 0) return;
  const int old = coordinate;
  if (move == Move::STEP)
    StepCoordinate(coordinate, direction, limit, speed, StepEdge::SKIP);
  else
    coordinate = direction < 0 ? 0 : limit;
  (direction < 0 ? lowTravel : highTravel) += coordinate - old;
}

}  // namespace

PickResult PickPoint(int& x, int& y, int& leftTravel, int& rightTravel, int& downTravel,
                     int& upTravel) {
  MoveSpeed pickFast = MoveSpeed::FAST;
  for (;;) {
    ShowCursorStatus(x, y, PEN_SAFE, pickFast);
    const KeyToken key = PollKey();
    if (key == KEY_ENTER) return PICK_CONFIRMED;
    if (key == KEY_ESC) {
      PutSprite(x, y);
      return PICK_CANCELLED;
    }
    if (key == KEY_TAB) {
      pickFast = Toggled(pickFast);
    } else if (key == KEY_CTRL_F1) {
      CycleBackgroundColour();
    } else if (const CursorKey* cursorKey = CursorKeyOf(key)) {
      // The sprite is hidden and shown again, also where the cursor could not move.
      PutSprite(x, y);
      MoveAxis(cursorKey->move, cursorKey->dx, CURSOR_MAX_X, pickFast, x, leftTravel, rightTravel);
      MoveAxis(cursorKey->move, cursorKey->dy, CURSOR_MAX_Y, pickFast, y, upTravel, downTravel);
      PutSprite(x, y);
    }
    // the empty token and every other key do nothing
  }
}
