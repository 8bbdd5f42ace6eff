#include "dialogue/read_field.h"

#include <algorithm>
#include <vector>

#include "dialogue/drawing_name.h"
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/sound.h"
#include "machine/text.h"

namespace {

constexpr int CODE_BLANK = 32;

// The characters that the cells from one column to another (inclusive) of the status line show,
// blanks left out.
std::string CellsText(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) {
    const int code = ReadTextCell(STATUS_ROW, i);
    if (code > CODE_BLANK) text += static_cast<char>(code);
  }
  return text;
}

// The field as the status line shows it, without blanks, upper-cased.
std::string ReadFieldCells(int fieldStart, int fieldEnd) {
  std::string text = CellsText(fieldStart, fieldEnd);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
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

// Tab and Shift-Tab in a name field: the names offered for the text left of the cursor, one
// after the other in the field. The round stays open while Tab and Shift-Tab go through several
// names, and ends at any other key; an offer that was the only one ends it at once, so that the
// next Tab starts from that name (and lists a directory offered alone).
class NameRound {
 public:
  // Offers the next name (forwards) or the one before it, or beeps when none is there. Returns
  // the column of the text cursor.
  int Offer(bool forwards, int fieldStart, int fieldEnd, int fieldColumn) {
    if (names_.empty()) {
      names_ = NameCompletions(CellsText(fieldStart, fieldColumn - 1), fieldEnd - fieldStart);
      if (names_.empty()) {
        if (globals.soundOn) Beep();
        return fieldColumn;
      }
      at_ = forwards ? 0 : names_.size() - 1;
    } else {
      at_ = (at_ + (forwards ? 1 : names_.size() - 1)) % names_.size();
    }
    const std::string name = names_[at_];
    if (names_.size() == 1) names_.clear();
    ClearOffer(fieldStart, fieldEnd - fieldStart + 1);
    MoveTextCursor(STATUS_ROW, fieldStart);
    WriteText(name);
    return fieldStart + static_cast<int>(name.size());
  }
  void End() { names_.clear(); }

 private:
  std::vector<std::string> names_;
  std::size_t at_ = 0;
};

// The text cursor is shown while the field is active, however it is left.
struct VisibleTextCursor {
  VisibleTextCursor() { ShowTextCursor(true); }
  ~VisibleTextCursor() { ShowTextCursor(false); }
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
  NameRound round;
  for (;;) {
    const KeyToken key = PollKey();
    MoveTextCursor(STATUS_ROW, fieldColumn);
    const bool tab = key == KEY_TAB || key == KEY_SHIFT_TAB;
    if (!key.Empty() && !tab) round.End();
    if (key == KEY_ENTER) break;
    if (key == KEY_ESC) {
      ResetTextWindow();
      return "-1";
    }
    if (key == KEY_LEFT || key == KEY_RIGHT || key == KEY_BACKSPACE || key == KEY_DELETE || tab)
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
    } else if (tab && freeText != 0) {
      fieldColumn = round.Offer(key == KEY_TAB, fieldStart, fieldEnd, fieldColumn);
    }
  }
  const std::string text = ReadFieldCells(fieldStart, fieldEnd);
  ClearStatusLine();
  ResetTextWindow();
  return text;
}
