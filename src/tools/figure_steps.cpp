#include "tools/figure_steps.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/text.h"
#include "shell/status_line.h"
#include "tools/pick_point.h"

int WaitMenuLetter(const char* letters) {
  for (;;) {
    const int key = WaitKey();
    if (key == 0) {
      WaitKey();  // the scan code of an extended key
      continue;
    }
    if (key == 27) return 0;
    const int upper = key >= 'a' && key <= 'z' ? key - 32 : key;
    if (std::strchr(letters, upper) != nullptr) return upper;
  }
}

bool PickWithPrompt(const char* prompt, int& x, int& y, Travel& travel) {
  ClearStatusLine();
  StatusPrompt();
  WriteText(prompt);
  PickPoint(x, y, travel.left, travel.right, travel.down, travel.up);
  return travel.left != PICK_CANCELLED;
}

bool AskKeep(const char* question) {
  ClearStatusLine();
  MoveTextCursor(STATUS_ROW, 1);
  WriteText(question);
  for (;;) {
    const KeyToken key = PollKey();
    if (key == KEY_ESC) return false;
    const int answer = key.Upper();
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
  }
}
