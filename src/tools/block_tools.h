#pragma once
// Relocate, copy, mirror and turn of a rectangular block of the picture, done pixel by pixel on
// the screen itself. Only set pixels are transferred: each one sets its destination, and a clear
// pixel of the block leaves its destination as it was. Each action reads the old block whole
// before it changes a pixel, so a block laid over its own place comes out whole. The block is
// (x1, y1)-(x2, y2) with x1 <= x2 and y1 <= y2, both corners included, on the screen;
// (newX, newY) is the new top-left corner. Destinations off the screen are dropped.

constexpr int TURN_BOTTOM_TO_TOP = 1;  // a quarter turn counter-clockwise
constexpr int TURN_TOP_TO_BOTTOM = 2;  // a quarter turn clockwise

// Relocate (clearSource) or copy the block to the new corner; nothing happens when the new
// corner is the old one.
void ShiftBlock(int x1, int y1, int x2, int y2, int newX, int newY, bool clearSource);
// Copies the block mirrored left to right; the old block stays.
void MirrorBlock(int x1, int y1, int x2, int y2, int newX, int newY);
// Copies (or, with eraseOld, moves) the block turned by a quarter turn; the turned block covers
// x newX..newX + (y2 - y1), y newY..newY + (x2 - x1).
void TurnBlock(int x1, int y1, int x2, int y2, int newX, int newY, bool eraseOld, int direction);
