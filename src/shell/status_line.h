#pragma once
// The status line (the bottom row) and the helpers that every dialogue shares.

// The row on which the program talks to the user: row 60 of the drawing screen, or the bottom
// row of the text screen while that is shown (start-up).
int StatusRow();
void ClearStatusLine();
void StatusPrompt();
void WaitAnyKey();
void ShowCursorStatus(int x, int y, int mode, int speed);
void ClearRightMargin();
