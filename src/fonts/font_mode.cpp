#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "dialogue/colours.h"
#include "dialogue/cursor_step.h"
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "fonts/font_modes.h"
#include "machine/blocks.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "machine/view.h"

namespace {

// How each font pixel is expanded.
constexpr int STYLE_WIDE = 2;   // 2 columns (and 2 or 3 rows)
constexpr int STYLE_PLAIN = 1;  // 1 pixel
constexpr int STYLE_LIGHT = 3;  // 1 pixel and 1 column left untouched
constexpr int STYLE_GIANT = 9;  // the diagonal of a 2x2 square

struct FontStyle {
  char letter;
  int styleCode;
  int cellWidth;
  int cellHeight;
  const ImageBuffer* cursor;
};

const std::array<FontStyle, 7> FONT_STYLES = {{
    {'R', STYLE_PLAIN, 8, 8, &globals.cursorSprite},
    {'L', STYLE_LIGHT, 16, 8, &globals.cursorSprite15x8},
    {'W', STYLE_WIDE, 16, 8, &globals.cursorSprite15x8},
    {'B', STYLE_WIDE, 16, 16, &globals.cursorSprite15x16},
    {'G', STYLE_GIANT, 16, 16, &globals.cursorSprite15x16},
    {'E', STYLE_WIDE, 16, 24, &globals.cursorSprite15x24},
    {'C', STYLE_WIDE, 32, 24, &globals.cursorSprite28x24},
}};

struct FontModeState {
  int penX = 0;
  int penY = 0;
  bool directPos = false;
  FontStyle style{};
  int colRemX = 0;
  MoveSpeed fastStep = MoveSpeed::FAST;
  std::array<std::uint8_t, 9> rowBits{};
  int RightLimit() const { return 639 - style.cellWidth; }
  void PutCursor() const {
    PutBlock(penX, penY, *style.cursor, BLOCK_XOR);
    SetViewFocus(penX, penY);
  }
};

void Paint(int x, int y, bool on) {
  if (on)
    SetPixel(x, y);
  else
    ClearPixel(x, y);
}

// Draws the character just written into the first cell of the status line at the pen in the
// current style, taking the cursor off after the shape has been read back.
void DrawStyledChar(FontModeState& state) {
  for (int r = 0; r < 8; ++r) state.rowBits[r] = screenBitmap[BYTES_PER_ROW * (STATUS_TOP + r)];
  state.PutCursor();
  const FontStyle& style = state.style;
  int y = state.penY;
  for (int r = 0; r < 8; ++r) {
    int x = state.penX;
    for (int bit = 7; bit >= 0; --bit) {
      const bool on = (state.rowBits[r] >> bit) & 1;
      Paint(x, y, on);
      if (style.cellHeight > 8 && style.styleCode == STYLE_WIDE) Paint(x, y + 1, on);
      if (style.cellHeight > 16) Paint(x, y + 2, on);
      ++x;
      if (style.styleCode == STYLE_WIDE) {
        Paint(x, y, on);
        if (style.cellHeight > 8) Paint(x, y + 1, on);
        if (style.cellHeight > 16) Paint(x, y + 2, on);
        ++x;
      }
      if (style.styleCode == STYLE_GIANT) {
        Paint(x, y + 1, on);
        ++x;
      }
      if (style.styleCode == STYLE_LIGHT) ++x;
      if (style.letter == 'C') {
        for (int twice = 0; twice < 2; ++twice, ++x)
          for (int dy = 0; dy < 3; ++dy) Paint(x, y + dy, on);
      }
    }
    y += style.cellHeight / 8;
  }
}

// The character to draw for a key: a blank for Delete and Backspace, -1 for a key that does not
// draw.
int CharacterOf(KeyToken key) {
  if (key == KEY_DELETE || key == KEY_BACKSPACE) return ' ';
  if (key.IsChar() && key.code >= 32) return key.code;
  return -1;
}

// A key that draws: a typed character, or the blank of Delete (under the pen) or of Backspace
// (one cell back). DrawStyledChar takes the cursor off.
void DrawKey(KeyToken key, int character, FontModeState& state) {
  if (key == KEY_BACKSPACE) {  // the cursor leaves the old place before the pen moves back
    state.PutCursor();
    state.penX = std::max(state.penX - state.style.cellWidth, 0);
    state.PutCursor();
  }
  WriteText(std::string(1, static_cast<char>(character)));
  DrawStyledChar(state);
  const bool typed = key.IsChar() && key != KEY_BACKSPACE;
  if (typed && !state.directPos) state.penX += state.style.cellWidth;
}

// The arrow keys move the pen by a step in direct positioning, by a cell in word processor.
void StepPen(KeyToken key, FontModeState& state) {
  const int dx = state.directPos ? PenStep(state.fastStep) : state.style.cellWidth;
  const int dy = state.directPos ? PenStep(state.fastStep) : state.style.cellHeight;
  if (key == KEY_RIGHT) state.penX += dx;
  if (key == KEY_LEFT) state.penX -= dx;
  if (key == KEY_DOWN) state.penY += dy;
  if (key == KEY_UP) state.penY -= dy;
}

// Home, End, PgUp, PgDn and their Ctrl forms put the pen at an edge.
void JumpPen(KeyToken key, FontModeState& state) {
  if (key == KEY_HOME || key == KEY_CTRL_HOME) state.penX = 0;
  if (key == KEY_END || key == KEY_CTRL_END) state.penX = state.RightLimit();
  if (key == KEY_PGUP || key == KEY_CTRL_HOME) state.penY = 0;
  if (key == KEY_PGDN || key == KEY_CTRL_END) state.penY = CURSOR_MAX_Y - state.style.cellHeight;
}

// A key that does not draw, while the cursor is off; any key not named here is ignored.
void PenKey(KeyToken key, FontModeState& state) {
  StepPen(key, state);
  JumpPen(key, state);
  if (key == KEY_ENTER) {
    state.penY += state.style.cellHeight;
    state.penX = state.colRemX;
  }
  if (key == KEY_CTRL_F12) state.colRemX = state.penX;
  if (key == KEY_TAB && state.directPos) state.fastStep = Toggled(state.fastStep);
  if (key == KEY_CTRL_F1) CycleBackgroundColour();
}

// No line wrap: the pen stops at the last whole cell of the line and of the drawing area.
void KeepPenInLimits(FontModeState& state) {
  const FontStyle& style = state.style;
  const int rightLimit = state.RightLimit();
  if (state.penX > rightLimit - style.cellWidth)
    state.penX = rightLimit - rightLimit % style.cellWidth;
  if (state.penY >= CURSOR_MAX_Y - style.cellHeight) state.penY = CURSOR_MAX_Y - style.cellHeight;
  state.penX = std::max(state.penX, 0);
  state.penY = std::max(state.penY, 0);
}

// Acts on one key; returns false for Esc.
bool FontModeKey(KeyToken key, FontModeState& state) {
  if (key == KEY_ESC) {
    state.PutCursor();
    return false;
  }
  const int character = CharacterOf(key);
  if (character >= 0) {
    DrawKey(key, character, state);
  } else {
    state.PutCursor();
    PenKey(key, state);
  }
  KeepPenInLimits(state);
  state.PutCursor();
  return true;
}

}  // namespace

void RunFontMode() {
  FontModeState state;
  AskQuestion(" Direct Positioning of Fonts ?   y / n ?");
  const int placement = WaitAnswer("YN");
  if (placement == ANSWER_ESC) return;
  state.directPos = placement == 'Y';

  AskQuestion("  (R)eg  (L)t-W  (W)d-Brt  (B)ig-brt  (G)nt-Lt  (E)nor  (C)oll");
  const int letter = WaitAnswer("RLWBGEC");
  if (letter == ANSWER_ESC) return;
  for (const FontStyle& style : FONT_STYLES)
    if (style.letter == letter) state.style = style;

  ClearStatusLine();
  MoveTextCursor(STATUS_ROW, 1);
  WriteText(state.directPos ? " FONT DirectPos  S=TAB   ColRem=Ctrl-F12"
                            : " FONT WordProcessor  ColRem=Ctrl-F12");
  state.PutCursor();
  for (;;) {
    // The speed field shows the step width in direct positioning, the cell width otherwise.
    if (state.directPos)
      ShowCursorStatus(state.penX, state.penY, PEN_DRAW, state.fastStep);
    else
      ShowCursorStatus(state.penX, state.penY, PEN_DRAW, state.style.cellWidth);
    MoveTextCursor(STATUS_ROW, 1);
    WriteText(" ");
    KeyToken key;
    do key = PollKey();
    while (key.Empty());
    MoveTextCursor(STATUS_ROW, 1);
    if (!FontModeKey(key, state)) break;
  }
  MoveTextCursor(STATUS_ROW, 1);
  ClearStatusLine();
}
