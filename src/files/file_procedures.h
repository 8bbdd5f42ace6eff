#pragma once
// The drawing-file procedures of sketch mode. The sketch loop hides the sprite before F1 and
// F2; for F2 it takes a free file number and closes it afterwards. Save writes its pair by
// name, as one, and takes no number.
#include <string>

void SaveDrawing(int& x, int& y);                        // F1
void RetrieveDrawing(int& x, int& y, int& fileChannel);  // F2
void ShellPreservingDrawing();                           // F5
