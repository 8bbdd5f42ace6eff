#include <algorithm>
#include <vector>

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "files/drawing_files.h"
#include "files/file_procedures.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "platform/memory_image_files.h"
#include "platform/process.h"

namespace {

constexpr const char* SHELL_DRAWING_NAME = "DRAW_Z.DRW";
constexpr const char* SHELL_COMPANION_NAME = "DRAW_Z.K";
constexpr const char* KEPT_DRAWING_RESTORED =
    "DRAW_Z.DRW unreadable..drawing restored from memory..any key";

// Saves the drawing area as DRAW_Z.DRW with its companion; false when the shell must not run.
bool SaveShellDrawing() {
  // Fixed names in a directory that may be shared: a link there is replaced, never followed.
  if (!SaveMemoryImagePair(SHELL_DRAWING_NAME, screenBitmap, SCREEN_IMAGE_BYTES,
                           SHELL_COMPANION_NAME, PackBlockSpec(WHOLE_SCREEN_SPEC), true)) {
    ResetTextWindow();
    AskQuestion("Must re-select..press any key");
    WaitAnyKey();
    ClearStatusLine();
    return false;
  }
  blockSpec = WHOLE_SCREEN_SPEC;
  return true;
}

// The message is written with the text cursor past column 80 of the bottom row, so the line
// break scrolls what the interpreter left on the screen up by one row.
void WaitAfterShell(const char* message) {
  ClearStatusLine();
  WriteText(message);
  WaitAnyKey();
  ClearScreen();
  ResetTextWindow();
}

// Loads DRAW_Z.DRW as it is after the shell, so that a drawing put there from the shell comes
// back; a file that is gone or cannot be loaded whole gives way to the picture kept in memory.
void RestoreShellDrawing(const std::vector<std::uint8_t>& kept) {
  std::vector<std::uint8_t> area(SCREEN_IMAGE_BYTES);
  globals.errorFlag = ' ';
  const int stored = LoadMemoryImage(SHELL_DRAWING_NAME, area.data(), SCREEN_IMAGE_BYTES);
  const bool whole = globals.errorFlag == ' ' && stored == SCREEN_IMAGE_BYTES;
  std::copy_n(whole ? area.begin() : kept.begin(), SCREEN_IMAGE_BYTES, screenBitmap);
  MarkScreenChanged();
  if (!whole) {
    AskQuestion(KEPT_DRAWING_RESTORED);
    WaitAnyKey();
  }
}

}  // namespace

void ShellPreservingDrawing() {
  AskQuestion("SAVE SCREEN   y / n");
  const int answer = WaitAnswer("YN");
  if (answer == ANSWER_ESC) return;
  globals.errorFlag = ' ';
  // The drawing as saved, should DRAW_Z.DRW not come back whole.
  std::vector<std::uint8_t> kept;
  if (answer == 'Y') {
    if (!SaveShellDrawing()) return;
    kept.assign(screenBitmap, screenBitmap + SCREEN_IMAGE_BYTES);
  }

  ClearScreen();
  ResetTextWindow();
  MoveTextCursor(1, 1);
  WriteText(" SHELLing to DOS...type  EXIT  when ready to return to sorvane");
  // No terminal for the interpreter (error 68) abandons the work in progress elsewhere, but here
  // the drawing was taken off the screen and is put back as after any failed start.
  try {
    RunCommandInterpreter("");
  } catch (const SketchRestart&) {
    globals.errorFlag = 'E';
  }
  if (globals.errorFlag != ' ') {
    ResetTextWindow();
    ClearScreen();
    globals.errorFlag = ' ';
  }
  if (answer == 'Y') {
    WaitAfterShell("Press any key to restore drawing");
    RestoreShellDrawing(kept);
  } else {
    WaitAfterShell("Press any key to clear screen");
  }
  ClearStatusLine();
}
