/*
 * Fills the text screen with fixed rows and waits for a key: a notice, the help with a sound
 * question, and the help again over a drawing in progress. Both helps share WriteHelpRows and
 * differ in the question on the bottom row. The first stores its answer in globals.soundOn; the
 * second has to carry the picture across the change to the text screen and back, so it copies the
 * bitmap out and in again.
 */
#include "app/info_screens.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"

namespace {

// The text must not be longer than TEXT_COLUMNS: the difference is unsigned and would wrap instead
// of going negative. With 80 columns a 19-character text starts at (80 - 19) / 2 = 30.
void WriteCentredLine(int row, std::string_view text) {
  MoveTextCursor(row, static_cast<int>(TEXT_COLUMNS - text.size()) / 2);
  WriteLine(text);
}

}  // namespace

void ShowNoticeScreen() {
  ClearScreen();
  WriteCentredLine(2, "SORVANE.EXE   Version 4.0   free software of the SORVANE project");
  WriteLine("");
  WriteLine(" SORVANE is free software: you may run, copy, share and change it, and pass it");
  WriteLine(" on to others, with or without your changes, as long as this notice and the");
  WriteLine(" README that comes with the program go with every copy.");
  WriteLine("");
  // Rows 8 to 10 are set outright, while the plain lines follow the cursor: the heading takes row
  // 2 and the five lines after it rows 3 to 7. One more line above would be overwritten here.
  WriteCentredLine(8, "The SORVANE project");
  WriteCentredLine(9, "Its sources, notes and news:");
  WriteCentredLine(10, "see the README that comes with the program");
  WriteLine("");
  WriteLine(" Questions, faults and ideas are welcome: the README says where to send them.");
  WriteLine(" There is nothing to pay: SORVANE costs nothing, whoever uses it and for what.");
  WriteLine(" Pass it on freely, together with README.DOC, SETUP.DOC and ORDER.FRM.");
  WriteLine("");
  WriteText(" Sorvane will run on an IBM PC having a graphics resolution of 640 ");
  WriteLine("x 480 and 60");
  WriteText(" lines of text.");
  WriteLine(" Here it runs in a window of its own, or headless.");
  WriteText(" The screen dump was designed to be printed on an Epson LX-86, PC ");
  WriteLine("Compatible");
  WriteLine(" 9-pin dot matrix printer.");
  WriteLine("");
  WriteText(" Sorvane permits regular text, to be intermingled with both fonts ");
  WriteLine("AND graphics. ");
  WriteLine(" It is designed as a single screen work area.");
  WriteLine("");
  WriteLine(" The order form ORDER.FRM comes with the program; no order is needed to use it.");
  WriteLine("");
  WriteLine(" PRESS ANY KEY TO CONTINUE");
  WaitAnyKey();
  ClearScreen();
}

namespace {

// The help rows from row 2; the line break of the last, empty row scrolls them up one row, so
// that the question that follows stands on the bottom row.
void WriteHelpRows() {
  ClearScreen();
  MoveTextCursor(2, 1);
  constexpr const char* ROWS[] = {
      " THERE ARE 3 MODES TO SORVANE:  SKETCH (default), FONTS=F7, NEWFONTS=Ctrl-F7.",
      "",
      " SKETCH, FONT, & NEWFONT: TAB Key changes cursor speed: 8 or 1 pixel movements.",
      "",
      " FONT, & NEWFONT: Ctrl-F12 Key sets Column Remember function. allows font",
      " font entries to be printed in columns.  Full editing exists in all modes.",
      "",
      " SKETCH MODE: Arrow Keys move the cursor.  Delete Key sets the erase mode.",
      " Insert Key sets drawing mode; F12 function key sets safe cursor movements.",
      "",
      " Ctrl-F1 changes Screen Colors.    'Esc' key exits anything.",
      " Ctrl-F2=Draw Ellipses ... Ctrl-F3=Draw Arcs    Ctrl-Z = Undo  Ctrl-Y = Redo",
      "",
      " F1  = Save Screen     F2  = Retrieve File  F3  = Screen to Printer",
      " F5  = SHELL to DOS    F6  = Clear Screen   F7 = Font Editor",
      " F8 = Fill Patterns    F9 = Angle/Erase/ReLocate/Copy/Mirror/Turn",
      " F10 = Circle/Erase    F12 = Move safely    F11 = Help   F4 = Magnifier",
      "",
      " Bottom line of CRT is used to communicate between you and Sorvane.",
      "",
      " ONLY  Ctrl-E  ends program and returns to DOS. You MUST be in the SKETCH Mode.",
      "",
      " Your PRINT SCREEN KEY will dump these instructions to your printer",
      "",
  };
  // The 24 strings take rows 2 to 25, and after the scroll rows 1 to 24. One string more would
  // scroll the first help row off the top.
  for (const char* row : ROWS) WriteLine(row);
}

}  // namespace

void ShowHelpScreen() {
  WriteHelpRows();
  WriteText(" SOUND:  1=ON  0=OFF  Press 1 or 0  to enter SORVANE's SKETCH MODE.");
  globals.soundOn = WaitAnswer("01", false) == '1';
}

void ShowHelpScreenAgain() {
  // Static, to keep SCREEN_BYTES off the stack; filled before the help rows take the picture's
  // place.
  static std::uint8_t drawing[SCREEN_BYTES];
  std::memcpy(drawing, screenBitmap, SCREEN_BYTES);
  const std::int32_t background = paletteColour[0];
  RestoreTextScreen();
  WriteHelpRows();
  WriteText(" Press any key to return to SORVANE's SKETCH MODE.");
  WaitAnyKey();
  EnterGraphicsScreen();
  std::memcpy(screenBitmap, drawing, SCREEN_BYTES);
  // The copy went straight into screenBitmap, past the drawing routines, so the change is reported
  // here.
  MarkScreenChanged();
  SetPaletteColour(0, background);
}
