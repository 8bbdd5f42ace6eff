#pragma once
// The drawing-file procedures of sketch mode. The sketch loop hides the sprite before F1 and
// F2; for F2 it takes a free file number and closes it afterwards. Save writes its pair by
// name, as one, and takes no number.
#include <string>

void SaveDrawing(int& x, int& y);                        // F1
void RetrieveDrawing(int& x, int& y, int& fileChannel);  // F2
void ShellPreservingDrawing();                           // F5
// The drawing named on the command line (a host path ending in .DRW, in any case), retrieved
// onto the empty picture before the first key: a screen fills the drawing area, a block is put
// at the corner its companion records. A missing or damaged file is said on standard error and
// by the error handler, and the picture stays empty.
void RetrieveNamedDrawing(const std::string& path);
