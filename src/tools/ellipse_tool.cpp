/*
 * Draws an ellipse around the midpoint of two marked points and erases it unless the answer is Y.
 * The points decide the radius and which axis is the longer; a single digit sets the length of the
 * other axis.
 */
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/primitives.h"
#include "machine/text.h"
#include "tools/figure_steps.h"
#include "tools/tools.h"

namespace {

constexpr float ASPECT_STEP = 0.1f;

}  // namespace

void EllipseTool(int& x, int& y) {
  if (AskToolMenu(" D = Draw Ellipse", "D", x, y) == ANSWER_ESC) return;
  CirclePoints points;
  if (!MarkCirclePoints("Move to Circum Limit..press <enter>",
                        "Move to opposite circum..press <enter>", x, y, points))
    return;
  const int a = points.halfX, b = points.halfY;
  MoveTextCursor(STATUS_ROW, 1);
  WriteText("Aspect Ratio.... 1  to  9 .... ( 9 = circle ) ");
  const int n = WaitAnswer("123456789", false) - '0';
  const bool wide = b <= a;
  const int radius = wide ? a : b;
  const float s = 2.0f * static_cast<float>(radius);
  // With radius 20 and digit 5, s is 40 and shortSide 20: a wide figure gets aspect 0.5, a tall
  // one 2.
  const float shortSide = s * ASPECT_STEP * static_cast<float>(n);
  // Both half distances 0: a single pixel, drawn with any finite ratio.
  const float aspect = radius == 0 ? 1.0f : wide ? shortSide / s : s / shortSide;
  x = Midpoint(x, points.x1);
  y = Midpoint(y, points.y1);
  DrawEllipse(x, y, radius, 1, aspect);
  if (AskKeep("KEEP this ellipse ...  y / n") != 'Y') DrawEllipse(x, y, radius, 0, aspect);
  ClearRightMargin();
  ClearStatusLine();
}
