#pragma once
// The drawing tools of sketch mode. Each takes the sketch cursor by reference; on entry the
// cursor sprite is shown at (x, y).
void FillTool(int& x, int& y);     // F8: returns with the sprite shown
void AngleTool(int& x, int& y);    // F9: returns with the sprite hidden
void CircleTool(int& x, int& y);   // F10: returns with the sprite hidden
void EllipseTool(int& x, int& y);  // Ctrl-F2: returns with the sprite hidden
void ArcTool(int& x, int& y);      // Ctrl-F3: returns with the sprite hidden
