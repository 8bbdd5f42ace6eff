#pragma once
// The drawing-file procedures of sketch mode. The sketch loop hides the sprite before F1 and
// F2. Save writes its pair and retrieve reads it by name, as one, so neither takes a number.
#include <string>

void SaveDrawing(int& x, int& y);      // F1
void RetrieveDrawing(int& x, int& y);  // F2
void ShellPreservingDrawing();         // F5
