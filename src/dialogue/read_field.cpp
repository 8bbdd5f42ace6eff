#include "dialogue/read_field.h"

#include <algorithm>

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/sound.h"
#include "machine/text.h"

namespace {

constexpr int CODE_BLANK = 32;

// The field as the status line shows it, without blanks, upper-cased.
std::string ReadFieldCells(int fieldStart, int fieldEnd) {
  std::string text;
  for (int i = fieldStart; i <= fieldEnd; ++i) {
    const int code = ReadTextCell(STATUS_ROW, i);
    if (code > CODE_BLANK) text += static_cast<char>(code >= 'a' && code <= 'z' ? code - 32 : code);
  }
  return text;
}

// Delete: the cell at the cursor is blanked and the rest of the field moves one cell left; the
// cell at the field's end keeps its character.
void DeleteFieldCell(int fieldColumn, int fieldEnd) {
  WriteText(" ");
  for (int i = fieldColumn + 1; i <= fieldEnd; ++i) {
    const char shown = static_cast<char>(ReadTextCell(STATUS_ROW, i));
    MoveTextCursor(STATUS_ROW, i - 1);
    WriteText(std::string_view(&shown, 1));
  }
}

// Blanks the cells of the offered name.
void ClearOffer(int fieldStart, int length) {
  MoveTextCursor(STATUS_ROW, fieldStart);
  WriteText(std::string(std::min(length, TEXT_COLUMNS + 1 - fieldStart), ' '));
}

// The text cursor is shown while the field is active, however it is left.
struct VisibleTextCursor {
  VisibleTextCursor() { textCursorVisible = true; }
  ~VisibleTextCursor() { textCursorVisible = false; }
  VisibleTextCursor(const VisibleTextCursor&) = delete;
  VisibleTextCursor& operator=(const VisibleTextCursor&) = delete;
};

}  // namespace

std::string ReadField(const std::string& prompt, int maxLength, int freeText) {
  SetTextWindow(STATUS_ROW, STATUS_ROW);
  if (globals.soundOn) Beep();
  MoveTextCursor(STATUS_ROW, 1);
  WriteText(prompt);
  const int fieldStart = static_cast<int>(prompt.size()) + 1;
  const int fieldEnd = fieldStart + maxLength;
  int fieldColumn = fieldStart;
  // The offered name stands until the first key that acts on the field: a character typed
  // first replaces it, an editing key keeps it.
  int offered = 0;
  if (freeText != 0) {
    MoveTextCursor(STATUS_ROW, fieldColumn);
    WriteText(globals.lastDrawingName);
    offered = static_cast<int>(globals.lastDrawingName.size());
    fieldColumn += offered;
  }
  if (fieldEnd < fieldColumn) fieldColumn = fieldEnd;
  MoveTextCursor(STATUS_ROW, fieldColumn);
  const VisibleTextCursor visible;
  for (;;) {
    const KeyToken key = PollKey();
    MoveTextCursor(STATUS_ROW, fieldColumn);
    if (key == KEY_ENTER) break;
    if (key == KEY_ESC) {
      ResetTextWindow();
      return "-1";
    }
    if (key == KEY_LEFT || key == KEY_RIGHT || key == KEY_BACKSPACE || key == KEY_DELETE)
      offered = 0;
    if (key.IsChar() && key.code > ' ') {
      const bool digit = key.code >= '0' && key.code <= '9';
      if (offered > 0) {
        ClearOffer(fieldStart, offered);
        offered = 0;
        fieldColumn = fieldStart;
        MoveTextCursor(STATUS_ROW, fieldColumn);
      }
      if ((digit || freeText != 0) && fieldColumn < fieldEnd) {
        const char typed = static_cast<char>(key.code);
        WriteText(std::string_view(&typed, 1));
        ++fieldColumn;
      }
    } else if (key == KEY_LEFT) {
      if (fieldColumn > fieldStart) --fieldColumn;
    } else if (key == KEY_BACKSPACE) {
      if (fieldColumn > fieldStart) {
        --fieldColumn;
        MoveTextCursor(STATUS_ROW, fieldColumn);
        WriteText(" ");
      }
    } else if (key == KEY_RIGHT) {
      if (fieldColumn < fieldEnd) ++fieldColumn;
    } else if (key == KEY_DELETE) {
      DeleteFieldCell(fieldColumn, fieldEnd);
    }
  }
  const std::string text = ReadFieldCells(fieldStart, fieldEnd);
  ClearStatusLine();
  ResetTextWindow();
  return text;
}
