#include "tools/figure_steps.h"

#include "platform/text.h"
#include "shell/globals.h"
#include "shell/status_line.h"
#include "tools/pick_point.h"

int AskToolMenu(const char* menu, const char* letters, int x, int y) {
  AskQuestion(menu);
  const int letter = WaitAnswer(letters);
  if (letter == ANSWER_ESC) PutSprite(x, y);
  return letter;
}

bool PickWithPrompt(const char* prompt, int& x, int& y, Travel& travel) {
  AskQuestion(prompt);
  PickPoint(x, y, travel.left, travel.right, travel.down, travel.up);
  return travel.left != PICK_CANCELLED;
}

int AskKeep(const char* question) {
  ClearStatusLine();
  MoveTextCursor(STATUS_ROW, 1);
  WriteText(question);
  return WaitAnswer("YN");
}
