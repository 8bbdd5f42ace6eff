#pragma once
// The drawing-file procedures of sketch mode. The sketch loop hides the sprite and takes a free
// file number before F1 and F2, and closes it afterwards.
#include <string>

void SaveDrawing(int& x, int& y, int& fileChannel);      // F1
void RetrieveDrawing(int& x, int& y, int& fileChannel);  // F2
void ShellPreservingDrawing();                           // F5
