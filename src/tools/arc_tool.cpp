#include "shell/globals.h"
#include "tools/tools.h"

// Not built yet: leaves the picture alone and returns with the sprite hidden.
void ArcTool(int& x, int& y) { PutSprite(x, y); }
