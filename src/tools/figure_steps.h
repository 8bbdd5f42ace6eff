#pragma once
// Steps that the figure tools share: the menu letter, marking a point, the keep question.

// The travel values of one PickPoint call.
struct Travel {
  int left = 0;
  int right = 0;
  int down = 0;
  int up = 0;
};

// Asks the tool's menu and returns the letter chosen, or ANSWER_ESC after hiding the sprite at
// (x, y).
int AskToolMenu(const char* menu, const char* letters, int x, int y);

// Clears the status line, prompts with the text and lets the user move to a point. False when
// the user cancelled (the sprite is then hidden).
bool PickWithPrompt(const char* prompt, int& x, int& y, Travel& travel);

// The two points of a circle, an ellipse or an arc, each marked with its travel values starting at
// 0; after the second the sprite is hidden and the status line cleared. halfX and halfY are half
// the distances between the points. False when the user cancelled.
struct CirclePoints {
  int x1 = 0, y1 = 0;
  int halfX = 0, halfY = 0;
};
bool MarkCirclePoints(const char* firstPrompt, const char* secondPrompt, int& x, int& y,
                      CirclePoints& points);

// Asks the keep question without a beep and returns the answer: 'Y', 'N' or ANSWER_ESC.
int AskKeep(const char* question);

// The point halfway from the second to the first, an odd difference rounded toward the second.
inline int Midpoint(int second, int first) {
  return second + (first - second) / 2;
}
