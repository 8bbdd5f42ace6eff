#include "platform/keyboard.h"
#include "platform/primitives.h"
#include "platform/text.h"
#include "shell/globals.h"
#include "shell/status_line.h"
#include "tools/fill_tiles.h"
#include "tools/tools.h"

void FillTool(int& x, int& y) {
  ClearStatusLine();
  StatusPrompt();
  WriteText("FILL Pattern..  0  to  9...   ( 0=more   9=less )");
  int digit = -1;
  while (digit < 0) {
    const KeyToken key = PollKey();
    if (key == KEY_ESC) return;
    if (key.IsChar() && key.code >= '0' && key.code <= '9') digit = key.code - '0';
  }
  ClearStatusLine();
  PutSprite(x, y);
  FillRegion(x, y, FILL_TILES[static_cast<std::size_t>(digit)]);
  ClearRightMargin();
  PutSprite(x, y);
}
