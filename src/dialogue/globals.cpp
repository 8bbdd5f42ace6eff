#include "dialogue/globals.h"

Globals globals;

void PutSprite(int x, int y) {
  PutBlock(x, y, globals.cursorSprite, BLOCK_XOR);
}
