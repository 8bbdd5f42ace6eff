#include <cstdlib>

#include "platform/primitives.h"
#include "platform/text.h"
#include "shell/globals.h"
#include "shell/status_line.h"
#include "tools/figure_steps.h"
#include "tools/tools.h"

void CircleTool(int& x, int& y) {
  const int action = AskToolMenu(" D = Draw Circle    E = Erase Circle's Area", "DE", x, y);
  if (action == ANSWER_ESC) return;
  Travel travel;
  if (!PickWithPrompt("Move to Circum Limit..press <enter>", x, y, travel)) return;
  const int x1 = x, y1 = y;
  travel = Travel{};
  if (!PickWithPrompt("Move to opposite circum..press <enter>", x, y, travel)) return;
  PutSprite(x, y);
  ClearStatusLine();
  const int hx = std::abs(travel.left + travel.right) / 2;
  const int hy = std::abs(travel.up + travel.down) / 2;
  const int radius = hy < hx ? hx : hy;
  x = Midpoint(x, x1);
  y = Midpoint(y, y1);
  if (action == 'D') {
    DrawCircle(x, y, radius, 1);
    if (AskKeep("KEEP this circle ...  y / n") != 'Y') DrawCircle(x, y, radius, 0);
  } else {
    for (int r = 0; r <= radius; ++r) DrawCircle(x, y, r, 0);
  }
  ClearRightMargin();
}
