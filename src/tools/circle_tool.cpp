/*
 * Marks two points, then either draws a circle around their midpoint or clears circles of growing
 * radius there. The cursor ends on the centre.
 */
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/primitives.h"
#include "machine/text.h"
#include "tools/figure_steps.h"
#include "tools/tools.h"

void CircleTool(int& x, int& y) {
  const int action = AskToolMenu(" D = Draw Circle    E = Erase Circle's Area", "DE", x, y);
  if (action == ANSWER_ESC) return;
  CirclePoints points;
  if (!MarkCirclePoints("Move to Circum Limit..press <enter>",
                        "Move to opposite circum..press <enter>", x, y, points))
    return;
  const int radius = points.halfY < points.halfX ? points.halfX : points.halfY;
  x = Midpoint(x, points.x1);
  y = Midpoint(y, points.y1);
  if (action == 'D') {
    DrawCircle(x, y, radius, 1);
    // Unlike the arc tool, Esc discards the figure here just as N does.
    if (AskKeep("KEEP this circle ...  y / n") != 'Y') DrawCircle(x, y, radius, 0);
  } else {
    // Starting at radius 0 takes in the centre itself.
    for (int r = 0; r <= radius; ++r) DrawCircle(x, y, r, 0);
  }
  ClearRightMargin();
}
