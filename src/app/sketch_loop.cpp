#include "app/sketch_loop.h"

#include <algorithm>
#include <new>

#include "app/info_screens.h"
#include "app/undo.h"
#include "dialogue/colours.h"
#include "dialogue/cursor_step.h"
#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "files/file_procedures.h"
#include "fonts/font_modes.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "machine/view.h"
#include "platform/numbered_files.h"
#include "platform/process.h"
#include "printer/screen_dump.h"
#include "tools/tools.h"

namespace {

constexpr const char* SKETCH_LABEL = "SKETCH MODE .. Tab toggles speed           ";

void Jump(int newX, int newY) {
  PutSprite(globals.cursorX, globals.cursorY);
  globals.cursorX = newX;
  globals.cursorY = newY;
  PutSprite(globals.cursorX, globals.cursorY);
}

void MarkPen(int x, int y) {
  if (globals.penMode == PEN_DRAW) SetPixel(x, y);
  if (globals.penMode == PEN_ERASE) ClearPixel(x, y);
}

// One arrow-key step: dx, dy are -1, 0 or 1. In the drawing modes the pen marks the start and
// the first part of a FAST step.
void StepCursor(int dx, int dy) {
  PutSprite(globals.cursorX, globals.cursorY);
  MarkPen(globals.cursorX, globals.cursorY);
  int& coordinate = dx != 0 ? globals.cursorX : globals.cursorY;
  const int old = coordinate;
  const int between =
      StepCoordinate(coordinate, dx != 0 ? dx : dy, dx != 0 ? CURSOR_MAX_X : CURSOR_MAX_Y,
                     globals.fastMove, StepEdge::CLAMP);
  if (globals.penMode != PEN_SAFE) {
    // Towards the value between the parts, which lies behind the start when the step began past
    // the limit (save leaves the cursor on the first row of the status line).
    const int toward = between >= old ? 1 : -1;
    for (int v = old;; v += toward) {
      if (dx != 0)
        MarkPen(v, globals.cursorY);
      else
        MarkPen(globals.cursorX, v);
      if (v == between) break;
    }
  }
  PutSprite(globals.cursorX, globals.cursorY);
}

// A file procedure with the sprite hidden around it; after it the text window is reset (when
// the procedure narrowed it to the status line) and the status line cleared.
void RunFileProcedure(void (*procedure)(), bool resetWindow) {
  PutSprite(globals.cursorX, globals.cursorY);
  procedure();
  if (resetWindow) ResetTextWindow();
  ClearStatusLine();
  PutSprite(globals.cursorX, globals.cursorY);
}

// Runs a procedure that opens files under a free file number, closed after it; the restart
// point closes it too when a device error abandons the procedure.
void UnderFreeFileNumber(void (*procedure)(int& fileChannel)) {
  globals.fileChannel = FreeFileNumber();
  procedure(globals.fileChannel);
  CloseFile(globals.fileChannel);
}

void Save() {
  SaveDrawing(globals.cursorX, globals.cursorY);
}

void Retrieve() {
  RetrieveDrawing(globals.cursorX, globals.cursorY);
}

void Dump() {
  UnderFreeFileNumber(
      [](int& channel) { DumpScreenToPrinter(globals.cursorX, globals.cursorY, channel); });
}

// A drawing tool in Safety mode; it returns with the sprite hidden (tools.h), which is shown
// again at the cursor where the tool left it.
void RunTool(void (*tool)(int& x, int& y)) {
  globals.penMode = PEN_SAFE;
  tool(globals.cursorX, globals.cursorY);
  PutSprite(globals.cursorX, globals.cursorY);
}

void ShowAround(void (*procedure)()) {
  PutSprite(globals.cursorX, globals.cursorY);
  procedure();
  PutSprite(globals.cursorX, globals.cursorY);
}

void SwitchFont() {
  globals.penMode = PEN_SAFE;
  PutSprite(globals.cursorX, globals.cursorY);
  RunFontMode();
  globals.cursorX = 0;
  globals.cursorY = 0;
  PutSprite(globals.cursorX, globals.cursorY);
}

void NewFonts() {
  PutSprite(globals.cursorX, globals.cursorY);
  UnderFreeFileNumber(
      [](int& channel) { RunNewFontsMode(globals.cursorX, globals.cursorY, channel); });
  PutSprite(globals.cursorX, globals.cursorY);
}

// One row of the key table. Every row names its step kind, which has no default: a row that
// forgets it does not build, rather than leaving its work out of the undo history.
struct KeyAction {
  constexpr KeyAction(KeyToken forKey, void (*work)(), StepKind kind)
      : key(forKey), action(work), step(kind) {}
  KeyToken key;
  void (*action)();
  // Whether the key's work is a step of the undo history. PEN: a pen step while the pen draws
  // or erases (a run of them is one step), nothing otherwise.
  StepKind step;
};

// The row of a drawing tool: one undo step of RunTool.
template <void (*TOOL)(int& x, int& y)>
constexpr KeyAction ToolRow(KeyToken key) {
  return {key, [] { RunTool(TOOL); }, StepKind::STEP};
}

// What each key of sketch mode does; a key not listed does nothing.
constexpr KeyAction KEY_ACTIONS[] = {
    {KEY_F5, [] { ShowAround(ShellPreservingDrawing); }, StepKind::STEP},
    {KEY_F6, [] { ShowAround(ConfirmClearScreen); }, StepKind::STEP},
    {KEY_TAB, [] { globals.fastMove = Toggled(globals.fastMove); }, StepKind::NONE},
    ToolRow<FillTool>(KEY_F8),
    {KEY_F7, SwitchFont, StepKind::STEP},
    ToolRow<CircleTool>(KEY_F10),
    ToolRow<EllipseTool>(KEY_CTRL_F2),
    ToolRow<ArcTool>(KEY_CTRL_F3),
    ToolRow<AngleTool>(KEY_F9),
    {KEY_HOME, [] { Jump(0, globals.cursorY); }, StepKind::NONE},
    {KEY_END, [] { Jump(CURSOR_MAX_X, globals.cursorY); }, StepKind::NONE},
    {KEY_PGUP, [] { Jump(globals.cursorX, 0); }, StepKind::NONE},
    {KEY_PGDN, [] { Jump(globals.cursorX, CURSOR_MAX_Y); }, StepKind::NONE},
    {KEY_CTRL_HOME, [] { Jump(0, 0); }, StepKind::NONE},
    {KEY_CTRL_END, [] { Jump(CURSOR_MAX_X, CURSOR_MAX_Y); }, StepKind::NONE},
    {KEY_UP, [] { StepCursor(0, -1); }, StepKind::PEN},
    {KEY_DOWN, [] { StepCursor(0, 1); }, StepKind::PEN},
    {KEY_LEFT, [] { StepCursor(-1, 0); }, StepKind::PEN},
    {KEY_RIGHT, [] { StepCursor(1, 0); }, StepKind::PEN},
    {KEY_F12, [] { globals.penMode = PEN_SAFE; }, StepKind::NONE},
    {KEY_DELETE, [] { globals.penMode = PEN_ERASE; }, StepKind::NONE},
    {KEY_INSERT, [] { globals.penMode = PEN_DRAW; }, StepKind::NONE},
    {KEY_F1, [] { RunFileProcedure(Save, true); }, StepKind::NONE},
    {KEY_F2, [] { RunFileProcedure(Retrieve, true); }, StepKind::STEP},
    {KEY_F3, [] { RunFileProcedure(Dump, false); }, StepKind::NONE},
    {KEY_CTRL_F1, CycleBackgroundColour, StepKind::NONE},
    {KEY_CTRL_F7, NewFonts, StepKind::STEP},
    {KEY_CTRL_Z, UndoStep, StepKind::NONE},
    {KEY_CTRL_Y, RedoStep, StepKind::NONE},
    {KEY_F11, ShowHelpScreenAgain, StepKind::NONE},
    {KEY_F4, [] { SetMagnifier(!view.magnifierOn); }, StepKind::VIEW},
    {KEY_SHIFT_F4, CycleMagnification, StepKind::VIEW},
};

// The kind of step a key's work is now: a pen step only while the pen draws or erases.
StepKind StepOf(const KeyAction& row) {
  return row.step == StepKind::PEN && globals.penMode == PEN_SAFE ? StepKind::NONE : row.step;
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
  globals.cursorX = 320;
  globals.cursorY = 239;
  if (globals.errorFlag != ' ') CloseFile(globals.fileChannel);
  globals.errorFlag = ' ';
  // The sprites that an abandoned procedure left on the screen stay as part of the picture.
  ForgetSprites();
  ClearViewMarks();  // of a dialogue abandoned
  PutSprite(globals.cursorX, globals.cursorY);
  globals.penMode = PEN_SAFE;
  globals.fastMove = MoveSpeed::FAST;
}

}  // namespace

void SketchLoop(const std::string& namedDrawing) {
  bool retrieved = namedDrawing.empty();
  for (;;) {
    try {
      RestartPoint();
      if (!retrieved) {
        retrieved = true;
        PutSprite(globals.cursorX, globals.cursorY);
        RetrieveNamedDrawing(namedDrawing);
        PutSprite(globals.cursorX, globals.cursorY);
      }
      for (;;) {
        MoveTextCursor(STATUS_ROW, 1);
        WriteText(SKETCH_LABEL);
        ShowCursorStatus(globals.cursorX, globals.cursorY, globals.penMode, globals.fastMove);
        if (Dispatch(PollKey())) ConfirmExit();
      }
    } catch (const SketchRestart&) {
      // every procedure in progress is abandoned; the restart point runs again
    } catch (const std::bad_alloc&) {
      // memory ran out in a step that does not report it itself: the handler says so, and the
      // restart point runs again
      ReportError(ERR_OUT_OF_MEMORY);
    }
  }
}
