/*
 * Draws an arc from two marked points and two typed angles, and draws it again with 0 if the user
 * answers N. The points give the radius and the centre, and the cursor is left on that centre.
 * Each early return can leave at once, since the steps before it have already hidden the sprite.
 */
#include <cmath>
#include <cstdlib>
#include <string>

#include "dialogue/globals.h"
#include "dialogue/read_field.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/primitives.h"
#include "machine/text.h"
#include "tools/figure_steps.h"
#include "tools/tools.h"

namespace {

constexpr float DEGREE_PI = 3.14159f;
constexpr int DEGREE_FIELD_LENGTH = 3;
constexpr int DEGREE_CANCELLED = -1;

// Asks for an angle until it is 0..360 or Esc (-1); an empty field is 0 degrees.
int ReadDegrees(const std::string& prompt) {
  int degrees;
  do {
    // Fractions round to the nearest degree, so 4.6 gives 5, and text that is no number counts as
    // 0. The loop lets -1 through as the cancel value, while 361 asks again.
    const std::string text = ReadField(prompt, DEGREE_FIELD_LENGTH, 0);
    degrees = static_cast<int>(std::lround(std::strtod(text.c_str(), nullptr)));
  } while (degrees < DEGREE_CANCELLED || degrees > 360);
  return degrees;
}

float Radians(int degrees) {
  return static_cast<float>(degrees) * DEGREE_PI / 180.0f;
}

}  // namespace

void ArcTool(int& x, int& y) {
  if (AskToolMenu(" D = Draw Arc", "D", x, y) == ANSWER_ESC) return;
  CirclePoints points;
  if (!MarkCirclePoints(" Move to Circum Limit..press <enter>",
                        " Move to opposite Circum..press <enter>", x, y, points))
    return;
  const int hx = points.halfX, hy = points.halfY;

  const int startDeg = ReadDegrees(" 0  to  360  degrees ... Starting DEGREE ? ");
  if (startDeg == DEGREE_CANCELLED) return;
  const int endDeg = ReadDegrees(" 0  to  360  degrees ... Ending DEGREE ? ");
  if (endDeg == DEGREE_CANCELLED) return;
  const float startRad = Radians(startDeg);
  const float endRad = Radians(endDeg);
  // The longer half distance wins: halves of 20 and 5 give radius 20.
  const int radius = hy < hx ? hx : hy;
  x = Midpoint(x, points.x1);
  y = Midpoint(y, points.y1);
  DrawArc(x, y, radius, 1, startRad, endRad);

  // Only N discards: Esc keeps the arc.
  if (AskKeep("KEEP this arc ... y / n") == 'N') DrawArc(x, y, radius, 0, startRad, endRad);
  ClearRightMargin();
}
