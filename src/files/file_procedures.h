#pragma once
// The drawing-file procedures of sketch mode. The sketch loop hides the sprite and takes a free
// file number before F1 and F2, and closes it afterwards.
#include <string>

void SaveDrawing(int& x, int& y, int& fileChannel);      // F1
void RetrieveDrawing(int& x, int& y, int& fileChannel);  // F2
void ShellPreservingDrawing();                           // F5

// The text-entry field on the status line; returns the text, upper-cased, or "-1" for Esc.
std::string ReadField(const std::string& prompt, int maxLength, int freeText);
