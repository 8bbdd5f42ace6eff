#include <cmath>
#include <cstdlib>
#include <string>

#include "files/drawing_files.h"
#include "files/file_procedures.h"
#include "platform/keyboard.h"
#include "platform/primitives.h"
#include "platform/text.h"
#include "shell/globals.h"
#include "shell/status_line.h"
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
  Travel travel;
  if (!PickWithPrompt(" Move to Circum Limit..press <enter>", x, y, travel)) return;
  const int x1 = x, y1 = y;
  travel = Travel{};
  if (!PickWithPrompt(" Move to opposite Circum..press <enter>", x, y, travel)) return;
  PutSprite(x, y);
  ClearStatusLine();
  const int hx = std::abs(travel.left + travel.right) / 2;
  const int hy = std::abs(travel.up + travel.down) / 2;

  const int startDeg = ReadDegrees(" 0  to  360  degrees ... Starting DEGREE ? ");
  if (startDeg == DEGREE_CANCELLED) return;
  const int endDeg = ReadDegrees(" 0  to  360  degrees ... Ending DEGREE ? ");
  if (endDeg == DEGREE_CANCELLED) return;
  const float startRad = Radians(startDeg);
  const float endRad = Radians(endDeg);
  const int radius = hy < hx ? hx : hy;
  x = Midpoint(x, x1);
  y = Midpoint(y, y1);
  DrawArc(x, y, radius, 1, startRad, endRad);

  // Only N discards: Esc keeps the arc.
  if (AskKeep("KEEP this arc ... y / n") == 'N') DrawArc(x, y, radius, 0, startRad, endRad);
  ClearRightMargin();
}
