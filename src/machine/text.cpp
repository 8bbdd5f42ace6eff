/*
 * Writes characters at a text cursor on whichever screen is shown, as glyph bytes in the bitmap or
 * as codes in textScreen. WriteText draws through DrawGlyph and advances through PlaceCursor, and
 * LineBreak scrolls the window once the cursor is at its bottom row. Rows and columns count from
 * 1. Both screens share one cursor and one window, so a screen switch has to call ResetTextState.
 */
#include "machine/text.h"

#include <cstring>
#include <string>

#include "machine/errors.h"
#include "machine/screen.h"

std::uint8_t textScreen[TEXT_SCREEN_ROWS][TEXT_COLUMNS];
int textWindowTop = 1;
int textWindowBottom = TEXT_SCREEN_ROWS;
bool textCursorVisible = false;

namespace {

int cursorRow = 1;
int cursorColumn = 1;  // 81 after a character in column 80: the row is full

// Every move of the text cursor; a move that a person can see changes the picture.
void PlaceCursor(int row, int column) {
  if (textCursorVisible && (row != cursorRow || column != cursorColumn)) MarkScreenChanged();
  cursorRow = row;
  cursorColumn = column;
}

// A character written over the same character changes nothing: the status line is written
// again on every pass of the polling loops.
void DrawGlyph(int row, int column, std::uint8_t code) {
  if (graphicsScreen) {
    // A text row takes 8 * 80 = 640 bytes, so row 2, column 3 starts at byte 642, and each further
    // pixel row of the cell lies 80 bytes on.
    std::uint8_t* cell = screenBitmap + (row - 1) * 8 * BYTES_PER_ROW + (column - 1);
    const unsigned char* glyph = SCREEN_FONT_8X8[code];
    unsigned changed = 0;
    for (int r = 0; r < 8; ++r) changed |= cell[r * BYTES_PER_ROW] ^ glyph[r];
    if (changed == 0) return;
    for (int r = 0; r < 8; ++r) cell[r * BYTES_PER_ROW] = glyph[r];
    MarkScreenChanged();
  } else if (textScreen[row - 1][column - 1] != code) {
    textScreen[row - 1][column - 1] = code;
    MarkScreenChanged();
  }
}

// Moves the rows of the text window up by one; the bottom row becomes blank.
void ScrollWindow() {
  if (graphicsScreen) {
    std::uint8_t* top = screenBitmap + (textWindowTop - 1) * 8 * BYTES_PER_ROW;
    const int rowBytes = 8 * BYTES_PER_ROW;
    // Source and destination overlap in a window of more than two rows, hence memmove. A window of
    // one row moves 0 bytes and is only blanked.
    std::memmove(top, top + rowBytes, (textWindowBottom - textWindowTop) * rowBytes);
    std::memset(screenBitmap + (textWindowBottom - 1) * rowBytes, 0, rowBytes);
  } else {
    for (int row = textWindowTop; row < textWindowBottom; ++row)
      std::memcpy(textScreen[row - 1], textScreen[row], TEXT_COLUMNS);
    std::memset(textScreen[textWindowBottom - 1], ' ', TEXT_COLUMNS);
  }
  MarkScreenChanged();
}

void LineBreak() {
  // The test is >= because the cursor may stand below the window: from row 60 under a window
  // ending at 59, it scrolls and goes to row 59.
  if (cursorRow >= textWindowBottom) {
    ScrollWindow();
    PlaceCursor(textWindowBottom, 1);
  } else {
    PlaceCursor(cursorRow + 1, 1);
  }
}

}  // namespace

int TextRows() {
  return graphicsScreen ? GRID_ROWS : TEXT_SCREEN_ROWS;
}
int TextCursorRow() {
  return cursorRow;
}
int TextCursorColumn() {
  return cursorColumn;
}

void ResetTextState() {
  textWindowTop = 1;
  textWindowBottom = TextRows();
  PlaceCursor(1, 1);
}

void ShowTextCursor(bool shown) {
  if (shown != textCursorVisible) MarkScreenChanged();
  textCursorVisible = shown;
}

void MoveTextCursor(int row, int column) {
  if (row < 1 || row > TextRows() || column < 1 || column > TEXT_COLUMNS) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return;
  }
  PlaceCursor(row, column);
}

void WriteText(std::string_view text) {
  for (const char c : text) {
    // The break waits for the next character, so text that just fills column 80 of the bottom row
    // does not scroll the window.
    if (cursorColumn > TEXT_COLUMNS) LineBreak();
    DrawGlyph(cursorRow, cursorColumn, static_cast<std::uint8_t>(c));
    PlaceCursor(cursorRow, cursorColumn + 1);
  }
}

void WriteLine(std::string_view text) {
  WriteText(text);
  LineBreak();
}

void WriteNumber(int n) {
  std::string s = n < 0 ? "-" : " ";
  // Widened before the negation, so the lowest int keeps its digits where long is wider than int.
  s += std::to_string(n < 0 ? -static_cast<long>(n) : n);
  s += ' ';
  WriteText(s);
}

void WriteNumberField(int n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  WriteText(s);
}

void TabToColumn(int column) {
  // From column 10, a tab to column 5 lands on the next row.
  if (cursorColumn > column) LineBreak();
  while (cursorColumn < column) WriteText(" ");
}

void SetTextWindow(int top, int bottom) {
  if (top < 1 || top > bottom || bottom > TextRows()) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return;
  }
  textWindowTop = top;
  textWindowBottom = bottom;
  PlaceCursor(top, 1);
}

void ResetTextWindow() {
  textWindowTop = 1;
  // Unlike SetTextWindow, this leaves the cursor where it is.
  textWindowBottom = TextRows();
}

int ReadTextCell(int row, int column) {
  if (row < 1 || row > TextRows() || column < 1 || column > TEXT_COLUMNS) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return 32;
  }
  if (!graphicsScreen) return textScreen[row - 1][column - 1];
  const std::uint8_t* cell = screenBitmap + (row - 1) * 8 * BYTES_PER_ROW + (column - 1);
  unsigned char shown[8];
  for (int r = 0; r < 8; ++r) shown[r] = cell[r * BYTES_PER_ROW];
  // Printable codes first, so that a blank cell reads as 32 rather than 0.
  for (int i = 0; i < 256; ++i) {
    // i = 0..223 gives codes 32..255, and 224..255 wraps to 0..31.
    const int code = (i + 32) & 0xFF;
    if (std::memcmp(shown, SCREEN_FONT_8X8[code], 8) == 0) return code;
  }
  return 32;
}
