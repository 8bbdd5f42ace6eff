/*
 * Fills from the cursor position with the pattern of the digit typed.
 */
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/fill_region.h"
#include "machine/text.h"
#include "tools/fill_tiles.h"
#include "tools/tools.h"

void FillTool(int& x, int& y) {
  AskQuestion("FILL Pattern..  0  to  9...   ( 0=more   9=less )");
  const int answer = WaitAnswer("0123456789");
  if (answer == ANSWER_ESC) {
    PutSprite(x, y);
    return;
  }
  // Only digits get past the Esc test, so the index stays within 0..9: '3' picks TILE_3.
  const int digit = answer - '0';
  ClearStatusLine();
  PutSprite(x, y);
  FillRegion(x, y, FILL_TILES[static_cast<std::size_t>(digit)]);
  ClearRightMargin();
}
