/*
 * Dialogue steps shared by the figure tools, which also keep track of the cursor sprite: a cancel
 * leaves it hidden so that the tool can return at once, while a chosen menu letter leaves it shown
 * for the next pick.
 */
#include "tools/figure_steps.h"

#include <cstdlib>

#include "dialogue/globals.h"
#include "dialogue/pick_point.h"
#include "dialogue/status_line.h"
#include "machine/text.h"
#include "machine/view.h"

int AskToolMenu(const char* menu, const char* letters, int x, int y) {
  AskQuestion(menu);
  const int letter = WaitAnswer(letters);
  if (letter == ANSWER_ESC) PutSprite(x, y);
  return letter;
}

bool PickWithPrompt(const char* prompt, int& x, int& y, Travel& travel) {
  AskQuestion(prompt);
  return PickPoint(x, y, travel.left, travel.right, travel.down, travel.up) == PICK_CONFIRMED;
}

bool MarkCirclePoints(const char* firstPrompt, const char* secondPrompt, int& x, int& y,
                      CirclePoints& points) {
  Travel travel;
  if (!PickWithPrompt(firstPrompt, x, y, travel)) return false;
  points.x1 = x;
  points.y1 = y;
  MarkFromAnchor(MarkShape::POINT, x, y);
  // Starting again from 0 makes the second travel count from the first point, as the half
  // distances need.
  travel = Travel{};
  const bool confirmed = PickWithPrompt(secondPrompt, x, y, travel);
  // Done before the test so that a cancel drops the mark too.
  ClearViewMarks();
  if (!confirmed) return false;
  PutSprite(x, y);
  ClearStatusLine();
  // A net travel of -41 gives 20: the sign is dropped first, then the odd half.
  points.halfX = std::abs(travel.left + travel.right) / 2;
  points.halfY = std::abs(travel.up + travel.down) / 2;
  return true;
}

int AskKeep(const char* question) {
  ClearStatusLine();
  MoveTextCursor(STATUS_ROW, 1);
  WriteText(question);
  return WaitAnswer("YN");
}
