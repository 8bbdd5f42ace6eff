#pragma once
// The drawing-file procedures of sketch mode. The sketch loop hides the sprite before F1 and
// F2. Save writes its pair and retrieve reads it by name, as one, so neither takes a number.
#include <string>

void SaveDrawing(int& x, int& y);      // F1
void RetrieveDrawing(int& x, int& y);  // F2
void ShellPreservingDrawing();         // F5
// The drawing named on the command line (a host path ending in .DRW, in any case), retrieved
// onto the empty picture before the first key: a screen fills the drawing area, a block is put
// at the corner its companion records. A missing or damaged file is said on standard error and
// by the error handler, and the picture stays empty.
void RetrieveNamedDrawing(const std::string& path);
