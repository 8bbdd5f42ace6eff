#include "dialogue/read_field.h"

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/sound.h"
#include "machine/text.h"

namespace {

constexpr int CODE_BLANK = 32;
constexpr int CODE_FULL_STOP = 46;

// The field as the status line shows it, up to the first "." and without blanks, upper-cased.
std::string ReadFieldCells(int fieldStart, int fieldEnd) {
  std::string text;
  for (int i = fieldStart; i <= fieldEnd; ++i) {
    const int code = ReadTextCell(STATUS_ROW, i);
    if (code == CODE_FULL_STOP) break;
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

}  // namespace

std::string ReadField(const std::string& prompt, int maxLength, int freeText) {
  SetTextWindow(STATUS_ROW, STATUS_ROW);
  if (soundOn) Beep();
  MoveTextCursor(STATUS_ROW, 1);
  WriteText(prompt);
  const int fieldStart = static_cast<int>(prompt.size()) + 1;
  const int fieldEnd = fieldStart + maxLength;
  int fieldColumn = fieldStart;
  if (freeText != 0) {
    MoveTextCursor(STATUS_ROW, fieldColumn);
    WriteText(lastDrawingName);
    fieldColumn += static_cast<int>(lastDrawingName.size());
  }
  if (fieldEnd < fieldColumn) fieldColumn = fieldEnd;
  MoveTextCursor(STATUS_ROW, fieldColumn);
  for (;;) {
    const KeyToken key = PollKey();
    MoveTextCursor(STATUS_ROW, fieldColumn);
    if (key == KEY_ENTER) break;
    if (key == KEY_ESC) {
      ResetTextWindow();
      return "-1";
    }
    if (key.IsChar() && key.code > ' ') {
      const bool digit = key.code >= '0' && key.code <= '9';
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
