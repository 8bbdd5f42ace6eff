/*
 * Prompts on the status line and reads one-key answers.
 */
#include "tools/tool_dialogue.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/text.h"
#include "shell/status_line.h"

void WriteStatusPrompt(const char* text) {
  ClearStatusLine();
  StatusPrompt();
  WriteText(text);
}

int WaitChoice(const char* choices) {
  for (;;) {
    int key = WaitKey();
    // strchr also matches the terminating null, so a key of 0 must be caught before the search.
    if (key == 0) {
      WaitKey();  // the scan code of an extended key
      continue;
    }
    // 'd' (100) becomes 'D' (68), so choices must list its letters as capitals.
    if (key >= 'a' && key <= 'z') key -= 32;
    if (key == CHOICE_ESC || std::strchr(choices, key) != nullptr) return key;
  }
}
