#include "app/sketch_loop.h"

#include <algorithm>

#include "app/info_screens.h"
#include "app/undo.h"
#include "dialogue/colours.h"
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "files/file_procedures.h"
#include "fonts/font_modes.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "platform/files.h"
#include "printer/screen_dump.h"
#include "tools/tools.h"

namespace {

constexpr const char* SKETCH_LABEL = "SKETCH MODE .. Tab toggles speed           ";

void Jump(int newX, int newY) {
  PutSprite(cursorX, cursorY);
  cursorX = newX;
  cursorY = newY;
  PutSprite(cursorX, cursorY);
}

void MarkPen(int x, int y) {
  if (penMode == PEN_DRAW) SetPixel(x, y);
  if (penMode == PEN_ERASE) ClearPixel(x, y);
}

// One arrow-key step: dx, dy are -1, 0 or 1.
void StepCursor(int dx, int dy) {
  PutSprite(cursorX, cursorY);
  MarkPen(cursorX, cursorY);
  int& coordinate = dx != 0 ? cursorX : cursorY;
  const int direction = dx != 0 ? dx : dy;
  const int limit = dx != 0 ? CURSOR_MAX_X : CURSOR_MAX_Y;
  if (fastMove == 1) {
    const int old = coordinate;
    coordinate = std::clamp(coordinate + 7 * direction, 0, limit);
    if (penMode != PEN_SAFE) {
      // Towards the new value, which lies behind the start when the step began past the limit
      // (save leaves the cursor on the first row of the status line).
      const int toward = coordinate >= old ? 1 : -1;
      for (int v = old;; v += toward) {
        if (dx != 0)
          MarkPen(v, cursorY);
        else
          MarkPen(cursorX, v);
        if (v == coordinate) break;
      }
    }
  }
  coordinate = std::clamp(coordinate + direction, 0, limit);
  PutSprite(cursorX, cursorY);
}

// A file procedure: the sprite hidden and a free file number taken before, the number closed
// after.
template <class Procedure>
void RunFileProcedure(Procedure procedure, bool resetWindow) {
  PutSprite(cursorX, cursorY);
  fileChannel = FreeFileNumber();
  procedure();
  if (resetWindow) ResetTextWindow();
  CloseFile(fileChannel);
  ClearStatusLine();
  PutSprite(cursorX, cursorY);
}

// A tool that returns with the sprite removed; it is shown again at the (moved) cursor.
template <class Tool>
void RunTool(Tool tool) {
  penMode = PEN_SAFE;
  tool(cursorX, cursorY);
  PutSprite(cursorX, cursorY);
}

void ShowAround(void (*procedure)()) {
  PutSprite(cursorX, cursorY);
  procedure();
  PutSprite(cursorX, cursorY);
}

void SwitchFont() {
  penMode = PEN_SAFE;
  PutSprite(cursorX, cursorY);
  RunFontMode();
  cursorX = 0;
  cursorY = 0;
  PutSprite(cursorX, cursorY);
}

void NewFonts() {
  PutSprite(cursorX, cursorY);
  fileChannel = FreeFileNumber();
  RunNewFontsMode(cursorX, cursorY, fileChannel);
  CloseFile(fileChannel);
  PutSprite(cursorX, cursorY);
}

struct KeyAction {
  KeyToken key;
  void (*action)();
  // Whether the key's work is a step of the undo history. PEN: a pen step while the pen draws
  // or erases (a run of them is one step), nothing otherwise.
  StepKind step = StepKind::NONE;
};

// What each key of sketch mode does; a key not listed does nothing.
constexpr KeyAction KEY_ACTIONS[] = {
    {KEY_F5, [] { ShowAround(ShellPreservingDrawing); }, StepKind::STEP},
    {KEY_F6, [] { ShowAround(ConfirmClearScreen); }, StepKind::STEP},
    {KEY_TAB, [] { fastMove = fastMove + 1 > 1 ? 0 : fastMove + 1; }},
    {KEY_F8,
     [] {
       penMode = PEN_SAFE;
       FillTool(cursorX, cursorY);
     },
     StepKind::STEP},
    {KEY_F7, SwitchFont, StepKind::STEP},
    {KEY_F10, [] { RunTool(CircleTool); }, StepKind::STEP},
    {KEY_CTRL_F2, [] { RunTool(EllipseTool); }, StepKind::STEP},
    {KEY_CTRL_F3, [] { RunTool(ArcTool); }, StepKind::STEP},
    {KEY_F9, [] { RunTool(AngleTool); }, StepKind::STEP},
    {KEY_HOME, [] { Jump(0, cursorY); }},
    {KEY_END, [] { Jump(CURSOR_MAX_X, cursorY); }},
    {KEY_PGUP, [] { Jump(cursorX, 0); }},
    {KEY_PGDN, [] { Jump(cursorX, CURSOR_MAX_Y); }},
    {KEY_CTRL_HOME, [] { Jump(0, 0); }},
    {KEY_CTRL_END, [] { Jump(CURSOR_MAX_X, CURSOR_MAX_Y); }},
    {KEY_UP, [] { StepCursor(0, -1); }, StepKind::PEN},
    {KEY_DOWN, [] { StepCursor(0, 1); }, StepKind::PEN},
    {KEY_LEFT, [] { StepCursor(-1, 0); }, StepKind::PEN},
    {KEY_RIGHT, [] { StepCursor(1, 0); }, StepKind::PEN},
    {KEY_F12, [] { penMode = PEN_SAFE; }},
    {KEY_DELETE, [] { penMode = PEN_ERASE; }},
    {KEY_INSERT, [] { penMode = PEN_DRAW; }},
    {KEY_F1, [] { RunFileProcedure([] { SaveDrawing(cursorX, cursorY, fileChannel); }, true); }},
    {KEY_F2, [] { RunFileProcedure([] { RetrieveDrawing(cursorX, cursorY, fileChannel); }, true); },
     StepKind::STEP},
    {KEY_F3,
     [] { RunFileProcedure([] { DumpScreenToPrinter(cursorX, cursorY, fileChannel); }, false); }},
    {KEY_CTRL_F1, CycleBackgroundColour},
    {KEY_CTRL_F7, NewFonts, StepKind::STEP},
    {KEY_CTRL_Z, UndoStep},
    {KEY_CTRL_Y, RedoStep},
    {KEY_F11, ShowHelpScreenAgain},
};

// The kind of step a key's work is now: a pen step only while the pen draws or erases.
StepKind StepOf(const KeyAction& row) {
  return row.step == StepKind::PEN && penMode == PEN_SAFE ? StepKind::NONE : row.step;
}

// Returns true when the key was Ctrl-E.
bool Dispatch(KeyToken key) {
  for (const KeyAction& row : KEY_ACTIONS) {
    if (row.key != key) continue;
    BeginKeyWork(StepOf(row));
    row.action();
  }
  return key == KEY_CTRL_E;
}

// The exit question; returns only when the answer is N.
void ConfirmExit() {
  AskQuestion(" EXIT SORVANE...Are you SURE ?   y / n ");
  if (WaitAnswer("YN", false) == 'N') return;
  ResetTextWindow();
  ClearScreen();
  RestoreTextScreen();
  CloseAllFiles();
  ChangeDirectory("\\");
  EndProgram();
}

void RestartPoint() {
  cursorX = 320;
  cursorY = 239;
  if (errorFlag != ' ') CloseFile(fileChannel);
  errorFlag = ' ';
  // The sprites that an abandoned procedure left on the screen stay as part of the picture.
  ForgetSprites();
  PutSprite(cursorX, cursorY);
  penMode = PEN_SAFE;
  fastMove = 1;
}

}  // namespace

void SketchLoop() {
  for (;;) {
    try {
      RestartPoint();
      for (;;) {
        MoveTextCursor(STATUS_ROW, 1);
        WriteText(SKETCH_LABEL);
        ShowCursorStatus(cursorX, cursorY, penMode, fastMove);
        if (Dispatch(PollKey())) ConfirmExit();
      }
    } catch (const SketchRestart&) {
      // every procedure in progress is abandoned; the restart point runs again
    }
  }
}
