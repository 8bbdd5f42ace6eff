#include <utility>

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/primitives.h"
#include "machine/screen.h"
#include "machine/view.h"
#include "tools/block_tools.h"
#include "tools/figure_steps.h"
#include "tools/tools.h"

namespace {

// The block actions: 'R' relocate, 'C' copy, 'M' mirror, 'T' turn of the block (x1, y1)-(x2, y2).
// The cursor x, y stands at the second marked corner with the sprite shown; it ends at the new
// corner with the sprite hidden. Esc at any question leaves the picture unchanged.
void RunBlockAction(int action, int x1, int y1, int x2, int y2, int& x, int& y, Travel& travel) {
  // The travel values go on from the second marking; only the cancel mark is looked at.
  MarkBlockAtFocus(x2 - x1 + 1, y2 - y1 + 1);
  const bool confirmed = PickWithPrompt(" Top Left Corner NEW POS.. <enter>", x, y, travel);
  ClearViewMarks();
  if (!confirmed) return;
  PutSprite(x, y);
  const int newX = x, newY = y;
  AskQuestion(" Please Wait");
  if (action == 'R' || action == 'C') {
    if (newX == x1 && newY == y1) return;  // nothing to do
    ShiftBlock(x1, y1, x2, y2, newX, newY, action == 'R');
  } else if (action == 'M') {
    MirrorBlock(x1, y1, x2, y2, newX, newY);
  } else if (action == 'T') {
    AskQuestion(" 1=erase orig block    2=leave orig block");
    const int erase = WaitAnswer("12");
    if (erase == ANSWER_ESC) return;
    AskQuestion(" 1 = print bottom to top     2 = print top to bottom");
    const int direction = WaitAnswer("12");
    if (direction == ANSWER_ESC) return;
    ClearStatusLine();  // blank while the block is turned
    TurnBlock(x1, y1, x2, y2, newX, newY, erase == '1',
              direction == '1' ? TURN_BOTTOM_TO_TOP : TURN_TOP_TO_BOTTOM);
  }
  ClearRightMargin();
}

}  // namespace

void AngleTool(int& x, int& y) {
  const int action = AskToolMenu(
      " D=DrawAngle  E=EraseArea  R=ReLocate  C=Copy  M=Mirror  (T)urn  ", "DERCMT", x, y);
  if (action == ANSWER_ESC) return;
  const bool line = action == 'D';
  Travel travel;
  if (!PickWithPrompt(
          line ? "Move to start-angle.. press <enter>" : "Move to start-corner.. press <enter>", x,
          y, travel))
    return;
  int x1 = x, y1 = y;
  MarkFromAnchor(line ? MarkShape::LINE : MarkShape::RECTANGLE, x1, y1);
  travel = Travel{};
  const bool confirmed = PickWithPrompt(
      line ? "Move to end-angle.. press <enter>" : "Move to opposite corner.. press <enter>", x, y,
      travel);
  ClearViewMarks();
  if (!confirmed) return;
  int x2 = x, y2 = y;
  ClearStatusLine();

  if (line) {
    PutSprite(x, y);
    DrawLine(x1, y1, x2, y2, 1);
    AskQuestion(" KEEP this line...  y / n");
    if (WaitAnswer("YN") != 'Y') DrawLine(x1, y1, x2, y2, 0);
    return;
  }
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (action == 'E') {
    PutSprite(x, y);
    for (int sx = x1; sx <= x2; ++sx)
      for (int sy = y1; sy <= y2; ++sy) ClearPixel(sx, sy);
    return;
  }
  RunBlockAction(action, x1, y1, x2, y2, x, y, travel);
}
