#pragma once
// The status line (the bottom row) and the helpers that every dialogue shares.
#include <string_view>

#include "dialogue/cursor_step.h"

constexpr int ANSWER_ESC = 27;  // the answer Esc

// The row on which the program talks to the user: row 60 of the drawing screen, or the bottom
// row of the text screen while that is shown (start-up).
int StatusRow();
void ClearStatusLine();
void StatusPrompt();
void WaitAnyKey();
void ShowCursorStatus(int x, int y, int mode, int speed);
// The same with the step width of an arrow-key speed, 8 or 1.
void ShowCursorStatus(int x, int y, int mode, MoveSpeed speed);
void ClearRightMargin();

// ClearStatusLine, StatusPrompt (a beep when sound is on), then the question from column 1.
void AskQuestion(std::string_view question);
// Waits for one of the answers (upper-case characters) and returns it upper-cased; when
// escLeaves, Esc too (as ANSWER_ESC). Every other key is ignored, an extended key whole: its scan
// code is never taken for a letter (F10 is not "D", Insert not "R").
int WaitAnswer(std::string_view answers, bool escLeaves = true);
