#pragma once
// The drawing tools of sketch mode. Each takes the sketch cursor by reference and may move it.
// Every tool keeps one rule: it is called with the cursor sprite shown at (x, y) and returns,
// however it ends (done, Esc, a refused figure), with the sprite hidden; the sketch loop shows
// it again at the cursor where the tool left it.
void FillTool(int& x, int& y);     // F8
void AngleTool(int& x, int& y);    // F9
void CircleTool(int& x, int& y);   // F10
void EllipseTool(int& x, int& y);  // Ctrl-F2
void ArcTool(int& x, int& y);      // Ctrl-F3
