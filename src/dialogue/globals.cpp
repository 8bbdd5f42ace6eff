/*
 * Holds the shared state; a second PutSprite at one place hides the sprite.
 */
#include "dialogue/globals.h"

#include "machine/view.h"

Globals globals;

void PutSprite(int x, int y) {
  PutBlock(x, y, globals.cursorSprite, BLOCK_XOR);
  SetViewFocus(x, y);
}
