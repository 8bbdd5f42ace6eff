#pragma once
// The one-key questions that the tools ask on the status line.

// ClearStatusLine, StatusPrompt (the beep), then the text from column 1.
void WriteStatusPrompt(const char* text);

constexpr int CHOICE_ESC = 27;  // the answer Esc

// Waits for keys (WaitKey, upper-cased) until one of the characters of choices or Esc arrives
// and returns it (Esc as CHOICE_ESC). Every other key is ignored; an extended key is taken whole
// (its scan code is read and dropped), so that F10 or an arrow key never passes for a letter.
int WaitChoice(const char* choices);
