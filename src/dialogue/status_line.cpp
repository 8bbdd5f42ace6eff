/*
 * Writes the prompts, questions and cursor readout of the status row, and waits for the keys that
 * answer them. A dialogue calls AskQuestion first, then WaitAnswer or WaitAnyKey for the reply.
 * The row is looked up at each write, so it follows the screen being shown.
 */
#include "dialogue/status_line.h"

#include "dialogue/globals.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"

int StatusRow() {
  return TextRows();
}

void ClearStatusLine() {
  MoveTextCursor(StatusRow(), 1);
  WriteText("                                                                                ");
}

void StatusPrompt() {
  if (globals.soundOn) Beep();
  MoveTextCursor(StatusRow(), 1);
}

void WaitAnyKey() {
  while (PollKey().Empty()) {
  }
}

void ShowCursorStatus(int x, int y, int mode, int speed) {
  MoveTextCursor(StatusRow(), 44);
  WriteText("X = ");
  WriteNumberField(x, 3);
  WriteText("    Y = ");
  WriteNumberField(y, 3);
  if (mode == PEN_SAFE) WriteText("   Safety ");
  if (mode == PEN_DRAW) WriteText("   Insert ");
  if (mode == PEN_ERASE) WriteText("   Delete ");
  WriteText("  S=");
  // Speeds 0 and 1 become widths 1 and 8 (1 * 7 + 1); other values are shown as they are.
  WriteNumberField(speed == 0 || speed == 1 ? speed * 7 + 1 : speed, 2);
}

void ShowCursorStatus(int x, int y, int mode, MoveSpeed speed) {
  ShowCursorStatus(x, y, mode, speed == MoveSpeed::FAST ? 1 : 0);
}

void ClearRightMargin() {
  // Clears the last byte of each row, the rightmost 8 pixels, down through the status line.
  for (int y = 0; y < SCREEN_HEIGHT; ++y) screenBitmap[y * BYTES_PER_ROW + BYTES_PER_ROW - 1] = 0;
  MarkScreenChanged();
}

void AskQuestion(std::string_view question) {
  ClearStatusLine();
  StatusPrompt();
  WriteText(question);
}

int WaitAnswer(std::string_view answers, bool escLeaves) {
  for (;;) {
    int key = WaitKey();
    if (key == 0) {
      WaitKey();  // the scan code of an extended key
      continue;
    }
    if (key == ANSWER_ESC && escLeaves) return key;
    // Only the key is upper-cased, so a lower-case letter in answers could never match.
    if (key >= 'a' && key <= 'z') key -= 32;
    if (answers.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}
