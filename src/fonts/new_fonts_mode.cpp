/*
 * Lets the user type magnified stroke glyphs at a pen that the keys also move. RunNewFontsMode
 * asks for the font and two scales, loads the tables, then hands each polled key to NewFontsKey
 * until Esc. Between keys the cursor sprite is on the screen, and a key that draws or moves takes
 * it off first and puts it back at the new pen. The pen's advance comes from the shared glyphWidth
 * and glyphHeight, which loading and each drawn glyph set.
 */
#include <algorithm>
#include <string>

#include "dialogue/colours.h"
#include "dialogue/cursor_step.h"
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "fonts/font_modes.h"
#include "fonts/stroke_font.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "platform/numbered_files.h"

namespace {

// The pen stays where the 8x8 cursor fits above the status line (y 472).
constexpr int PEN_MAX_Y = STATUS_TOP - 8;
constexpr int WRAP_EDGE = 630;  // the right edge 639, less the cursor's width and the gap

// Kept from one run of the mode to the next.
int colRemX = 0;

// Frees the font tables on every way out of the mode, a restart included.
struct FontTables {
  ~FontTables() { ReleaseStrokeFont(); }
};

// Pixels off the screen are ignored.
void ClearArea(int x1, int y1, int x2, int y2) {
  // Both ends are inclusive. Backspace near the left edge can pass a negative x1, and the clamp
  // then starts at column 0.
  for (int y = std::max(y1, 0); y <= std::min(y2, SCREEN_HEIGHT - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, SCREEN_WIDTH - 1); ++x) ClearPixel(x, y);
}

struct Pen {
  int x, y;
  int xScale, yScale;
  MoveSpeed fastStep = MoveSpeed::FAST;

  // The width is that of the glyph decoded last, so a space or Backspace uses the size of the
  // glyph typed before it. Before any glyph is typed it is the size of the font's last record.
  int Dx() const { return xScale * glyphWidth; }
  int Dy() const { return yScale * glyphHeight; }
  // Starts a new line at the remembered column, one pixel below the glyph height. The limit is
  // tested on the y already moved, and a pen that reaches it is held at PEN_MAX_Y.
  void Wrap() {
    x = colRemX;
    y += Dy() + 1;
    if (y >= STATUS_TOP - (Dy() + 1)) y = PEN_MAX_Y;
  }
};

// Acts on one key; returns false for Esc.
bool NewFontsKey(KeyToken key, Pen& pen) {
  const int s = PenStep(pen.fastStep);
  // These three keys leave the pen in place, so they return before the sprite is touched.
  if (key == KEY_TAB) {
    pen.fastStep = Toggled(pen.fastStep);
    return true;
  }
  if (key == KEY_CTRL_F12) {
    colRemX = pen.x;
    return true;
  }
  if (key == KEY_CTRL_F1) {
    CycleBackgroundColour();
    return true;
  }
  const bool glyph = key.IsChar() && key.code >= FIRST_GLYPH_CODE && key.code <= LAST_GLYPH_CODE;
  // Other keys must return with the sprite untouched. Esc is listed because the sprite has to come
  // off before the mode ends.
  const bool moves = glyph || key == CharKey(' ') || key == KEY_BACKSPACE || key == KEY_ENTER ||
                     key == KEY_RIGHT || key == KEY_LEFT || key == KEY_DOWN || key == KEY_UP ||
                     key == KEY_HOME || key == KEY_END || key == KEY_PGUP || key == KEY_PGDN ||
                     key == KEY_CTRL_HOME || key == KEY_CTRL_END || key == KEY_ESC;
  if (!moves) return true;
  // This put removes the sprite and must use the pen position from before the key. Drawing under a
  // sprite still shown would leave traces of it after the next put.
  PutSprite(pen.x, pen.y);
  if (glyph) {
    DrawStrokeGlyph(key.code, pen.x, pen.y, pen.xScale, pen.yScale);
    // The glyph must be drawn first, because that sets the width used here. Width 10 at scale 2
    // advances the pen by 21, and the line wraps once x exceeds 610.
    pen.x += pen.Dx() + 1;
    if (pen.x > WRAP_EDGE - pen.Dx()) pen.Wrap();
  } else if (key == CharKey(' ')) {
    ClearArea(pen.x, pen.y, pen.x + pen.Dx(), pen.y + pen.Dy());
    pen.x += pen.Dx() + 1;
    if (pen.x >= WRAP_EDGE - pen.Dx()) pen.Wrap();
  } else if (key == KEY_BACKSPACE) {
    ClearArea(pen.x - pen.Dx() - 1, pen.y, pen.x, pen.y + pen.Dy());
    pen.x = std::max(pen.x - pen.Dx() - 1, 0);
  } else if (key == KEY_ENTER) {
    pen.y += pen.Dy() + 1;
    pen.x = colRemX;
    if (pen.y > STATUS_TOP - (pen.Dy() + 1)) pen.y = PEN_MAX_Y;
  } else if (key == KEY_RIGHT) {
    pen.x = std::min(pen.x + s, CURSOR_MAX_X);
  } else if (key == KEY_LEFT) {
    pen.x = std::max(pen.x - s, 0);
  } else if (key == KEY_DOWN) {
    pen.y = std::min(pen.y + s, PEN_MAX_Y);
  } else if (key == KEY_UP) {
    pen.y = std::max(pen.y - s, 0);
  } else if (key == KEY_HOME || key == KEY_END) {
    pen.x = key == KEY_HOME ? 0 : CURSOR_MAX_X;
  } else if (key == KEY_PGUP || key == KEY_PGDN) {
    pen.y = key == KEY_PGUP ? 0 : PEN_MAX_Y;
  } else if (key == KEY_CTRL_HOME || key == KEY_CTRL_END) {
    pen.x = key == KEY_CTRL_HOME ? 0 : CURSOR_MAX_X;
    pen.y = key == KEY_CTRL_HOME ? 0 : PEN_MAX_Y;
  } else if (key == KEY_ESC) {
    // The sprite is already off, so returning here skips the put below and leaves only the
    // drawing.
    MoveTextCursor(STATUS_ROW, 1);
    return false;
  }
  PutSprite(pen.x, pen.y);
  return true;
}

}  // namespace

void RunNewFontsMode(int cursorX, int cursorY, int& fileChannel) {
  AskQuestion(" NewFont  A  or  B  ?");
  const int font = WaitAnswer("AB");
  if (font == ANSWER_ESC) return;
  const std::string name =
      std::string(1, globals.fontDrive) + (font == 'A' ? ":\\SV3\\WIRE.GLY" : ":\\SV3\\BOLD.GLY");
  // Opening for input first reports a missing file and never creates one.
  globals.errorFlag = ' ';
  // The flag is blanked beforehand, so any other value after an open means that it failed and the
  // mode ends.
  OpenFile(name, fileChannel, MODE_INPUT);
  if (globals.errorFlag != ' ') return;
  CloseFile(fileChannel);
  OpenFile(name, fileChannel, MODE_BINARY);
  if (globals.errorFlag != ' ') return;
  FontTables tables;
  Pen pen{cursorX, cursorY, 1, 1};
  AskQuestion(" Xscale factor  0 to 9 ");
  const int xDigit = WaitAnswer("0123456789");
  if (xDigit == ANSWER_ESC) return;
  // Digit 0 gives scale 1 and digit 9 gives scale 10, so a scale is never zero.
  pen.xScale = xDigit - '0' + 1;
  AskQuestion(" Yscale factor  0 to 9 ");
  const int yDigit = WaitAnswer("0123456789");
  if (yDigit == ANSWER_ESC) return;
  pen.yScale = yDigit - '0' + 1;

  ClearStatusLine();
  StatusPrompt();
  WriteText(" LOADING..PLEASE WAIT");
  const bool loaded = LoadStrokeFont(fileChannel);
  // Tested before the result, so that an abandoned read ends quietly and only a refused file
  // brings up the message.
  if (globals.errorFlag != ' ') return;  // the read was abandoned at the disk-not-ready question
  if (!loaded) {
    ClearStatusLine();
    StatusPrompt();
    WriteText(" BAD FONT FILE ..press any key ");
    WaitAnyKey();
    ClearStatusLine();
    return;
  }

  ClearStatusLine();
  StatusPrompt();
  WriteText(" NewFonts   Ctrl-F12=ColRem");
  PutSprite(pen.x, pen.y);
  do ShowCursorStatus(pen.x, pen.y, PEN_DRAW, pen.fastStep);
  while (NewFontsKey(PollKey(), pen));
  ClearStatusLine();
}
